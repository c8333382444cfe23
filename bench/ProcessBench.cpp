// Whole-process timings of `tidewell cleanse`, start-up and input/output included, side by side
// with GNU fmt (a yardstick that does less) and, when given, an earlier build of the program:
//
//   tidewell_procbench [--runs N] [--before PATH-TO-AN-EARLIER-TIDEWELL]
//
// It writes 10 MiB and 100 MiB of generated mail (CR LF, as tidewell_mailgen does) and an LF copy
// of the 10 MiB for fmt into a temporary folder, then runs each command N times (default 7),
// in turn (A B A B ...) so that a machine that slows down slows all of them, and prints the
// median wall time, CPU time (user + system) and peak memory (the child's maximum resident
// size). The targets: `tidewell cleanse` at least 10 times as fast as `fmt -w 1000` on 10 MiB;
// at least 500 MB/s (aiming at 1 GB/s) on 100 MiB; at most 16 MiB of memory on any size, with
// `--smart` too, on texts that offer no place to cut them (100 MiB of blank lines or of
// one-word lines too), and on 1000 MiB through a pipe, which takes at most 1.5 times as long
// as the same file; `--smart` at most 1.5 times the CPU time of the plain cleanse of the same
// text. Needs about 1.5 GB free in /tmp for its texts and the held pipe.
#include "MailText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace
{

struct Sample {
    double wall = 0; // seconds
    double cpu = 0;  // seconds
    double peak = 0; // MiB
};

struct Command {
    std::string label;
    std::vector<std::string> argv;
    std::string input;
    std::size_t inputBytes = 0;
    std::vector<Sample> samples;
    bool piped = false; // the input through a pipe (held for the second pass), not the file
};

double seconds(const timeval &t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

// Copies the file into the pipe's writing end, as `cat file |` would.
pid_t feed(const std::string &file, int pipeIn, int pipeOut)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    close(pipeOut);
    const int in = open(file.c_str(), O_RDONLY);
    static char buffer[1 << 16];
    for (ssize_t n; in >= 0 && (n = read(in, buffer, sizeof buffer)) > 0;)
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = write(pipeIn, buffer + done, std::size_t(n - done));
            if (w <= 0)
                _exit(1);
            done += w;
        }
    _exit(0);
}

// One run: standard input from the file (or a pipe fed from it), standard output to
// /dev/null.
Sample runOnce(const Command &command)
{
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    int fds[2] = {-1, -1};
    if (command.piped && pipe(fds) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const pid_t feeder = command.piped ? feed(command.input, fds[1], fds[0]) : -1;
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = command.piped ? fds[0] : open(command.input.c_str(), O_RDONLY);
        if (command.piped)
            close(fds[1]);
        const int out = open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0)
            _exit(127);
        std::vector<char *> args;
        for (const std::string &arg : command.argv)
            args.push_back(const_cast<char *>(arg.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    if (command.piped) {
        close(fds[0]);
        close(fds[1]);
    }
    int status = 0;
    rusage usage{};
    const bool waited = pid >= 0 && wait4(pid, &status, 0, &usage) == pid;
    int fed = 0;
    if (command.piped && waitpid(feeder, &fed, 0) != feeder)
        fed = 1;
    if (!waited || fed != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "tidewell_procbench: %s failed\n", command.label.c_str());
        std::exit(1);
    }
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &end);
    Sample s;
    s.wall = double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) / 1e9;
    s.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    s.peak = double(usage.ru_maxrss) / 1024.0;
    return s;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

Sample medians(const Command &command)
{
    std::vector<double> wall, cpu, peak;
    for (const Sample &s : command.samples) {
        wall.push_back(s.wall);
        cpu.push_back(s.cpu);
        peak.push_back(s.peak);
    }
    return {median(wall), median(cpu), median(peak)};
}

std::string readFile(const std::string &path)
{
    std::string bytes;
    FILE *f = std::fopen(path.c_str(), "rb");
    char buffer[1 << 16];
    for (std::size_t n; f && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        bytes.append(buffer, n);
    if (f)
        std::fclose(f);
    return bytes;
}

void writeFile(const std::string &path, const std::string &bytes)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f)) {
        std::perror(path.c_str());
        std::exit(1);
    }
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 7;
    std::string before;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--before") == 0 && i + 1 < argc) {
            before = argv[++i];
        } else {
            std::fputs("usage: tidewell_procbench [--runs N] [--before PATH]\n", stderr);
            return 2;
        }
    }

    char folder[] = "/tmp/tidewell-procbench-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string dir = folder;
    constexpr std::size_t kMiB = std::size_t(1) << 20;
    // The texts are made by a child process: the commands are started from this one, and a
    // child's peak memory counts what it had before it became the command.
    const pid_t maker = fork();
    if (maker == 0) {
        const std::string mail10 = mailtext::toUtf8(mailtext::generate(10 * kMiB));
        std::string mail10lf;
        std::remove_copy(mail10.begin(), mail10.end(), std::back_inserter(mail10lf), '\r');
        writeFile(dir + "/mail10.txt", mail10);
        writeFile(dir + "/mail10lf.txt", mail10lf);
        writeFile(dir + "/mail100.txt", mailtext::toUtf8(mailtext::generate(100 * kMiB)));
        // Texts that offer no place to cut them: blank lines, spaces, lines of one letter.
        writeFile(dir + "/blank10.txt", std::string(10 * kMiB, '\n'));
        writeFile(dir + "/spaces10.txt", "a" + std::string(10 * kMiB, ' ') + "b\n");
        std::string letters;
        while (letters.size() < 10 * kMiB)
            letters += "a\r\n";
        writeFile(dir + "/letters10.txt", letters);
        writeFile(dir + "/textblank10.txt", "text\r\n" + std::string(10 * kMiB, '\n') + "text\r\n");
        // 100 MiB of blank lines and of one-word lines, and a gibibyte of mail (the
        // 100 MiB ten times) to show memory bounded on a pipe.
        writeFile(dir + "/blank100.txt", std::string(100 * kMiB, '\n'));
        writeFile(dir + "/spaces100.txt", "a" + std::string(100 * kMiB, ' ') + "b\n");
        writeFile(dir + "/textblank100.txt",
                  "text\r\n" + std::string(100 * kMiB, '\n') + "text\r\n");
        std::string words;
        for (int i = 0; words.size() < 100 * kMiB; ++i)
            words += i % 3 ? "word\n" : "another\n";
        writeFile(dir + "/words100.txt", words);
        const std::string mail100 = readFile(dir + "/mail100.txt");
        FILE *big = std::fopen((dir + "/mail1000.txt").c_str(), "wb");
        for (int i = 0; big && i < 10; ++i)
            std::fwrite(mail100.data(), 1, mail100.size(), big);
        if (!big || std::fclose(big) != 0)
            _exit(1);
        _exit(0);
    }
    int made = 0;
    if (maker < 0 || waitpid(maker, &made, 0) != maker || made != 0)
        return 1;
    const auto size = [&dir](const char *file) {
        struct stat st {
        };
        return stat((dir + "/" + file).c_str(), &st) == 0 ? std::size_t(st.st_size) : 0;
    };

    std::vector<Command> commands;
    auto add = [&](std::string label, std::vector<std::string> args, const char *file) {
        commands.push_back({std::move(label), std::move(args), dir + "/" + file, size(file), {}});
    };
    add("tidewell cleanse, 10 MiB", {TIDEWELL_PROGRAM, "cleanse"}, "mail10.txt");
    add("fmt -w 1000, 10 MiB (LF)", {"fmt", "-w", "1000"}, "mail10lf.txt");
    add("tidewell cleanse, 100 MiB", {TIDEWELL_PROGRAM, "cleanse"}, "mail100.txt");
    // The options for real mail: the first pass also decodes the input for the wrap width.
    add("cleanse --smart, 10 MiB", {TIDEWELL_PROGRAM, "cleanse", "--smart"}, "mail10.txt");
    add("cleanse --smart, 100 MiB", {TIDEWELL_PROGRAM, "cleanse", "--smart"}, "mail100.txt");
    const std::size_t firstHostile = commands.size();
    // Each with the mail options too, side by side: --smart's cost against the plain cleanse.
    std::vector<std::size_t> smartPairs = {0, 3};
    const auto addBoth = [&](const std::string &what, const char *file) {
        smartPairs.push_back(commands.size());
        add("cleanse, 10 MiB " + what, {TIDEWELL_PROGRAM, "cleanse"}, file);
        smartPairs.push_back(commands.size());
        add("--smart, 10 MiB " + what, {TIDEWELL_PROGRAM, "cleanse", "--smart"}, file);
    };
    addBoth("blank lines", "blank10.txt");
    addBoth("of spaces", "spaces10.txt");
    addBoth("1-letter lines", "letters10.txt");
    addBoth("text, blank, text", "textblank10.txt");
    // The shapes of 100 MiB without cuts, from a file and from a pipe, with the
    // verbs and options that once held them whole.
    const auto addShapes = [&](const char *what, const char *file) {
        const std::pair<const char *, std::vector<std::string>> verbs[] = {
            {"cleanse", {TIDEWELL_PROGRAM, "cleanse"}},
            {"--smart", {TIDEWELL_PROGRAM, "cleanse", "--smart"}},
            {"paragraphs", {TIDEWELL_PROGRAM, "paragraphs"}},
        };
        for (const auto &[verb, args] : verbs) {
            add(std::string(verb) + ", 100 MiB " + what, args, file);
            add(std::string(verb) + ", 100 MiB " + what + " |", args, file);
            commands.back().piped = true;
        }
    };
    addShapes("blank", "blank100.txt");
    addShapes("words", "words100.txt");
    // Paragraphs, with its options, on the other shapes that it once held whole.
    for (const auto &[what, file] :
         {std::pair{"spaces", "spaces100.txt"}, std::pair{"text, blank, text", "textblank100.txt"}})
        add(std::string("paragraphs, 100 MiB ") + what,
            {TIDEWELL_PROGRAM, "paragraphs", "--lines", "2", "--indent", "3"}, file);
    // A gibibyte through a pipe: held in a temporary file past a few MiB, side by
    // side with the same file as standard input.
    const std::size_t firstPipe = commands.size();
    const std::pair<const char *, std::vector<std::string>> gibVerbs[] = {
        {"cleanse", {TIDEWELL_PROGRAM, "cleanse"}},
        {"--smart", {TIDEWELL_PROGRAM, "cleanse", "--smart"}},
        {"paragraphs", {TIDEWELL_PROGRAM, "paragraphs"}},
        {"case upper", {TIDEWELL_PROGRAM, "case", "upper"}},
    };
    for (const auto &[verb, args] : gibVerbs) {
        add(std::string(verb) + ", 1000 MiB", args, "mail1000.txt");
        add(std::string(verb) + ", 1000 MiB |", args, "mail1000.txt");
        commands.back().piped = true;
    }
    const std::size_t endHostile = commands.size();
    if (!before.empty()) {
        add("before: cleanse, 10 MiB", {before, "cleanse"}, "mail10.txt");
        add("before: cleanse, 100 MiB", {before, "cleanse"}, "mail100.txt");
        add("before: 10 MiB blank lines", {before, "cleanse"}, "blank10.txt");
    }

    for (Command &command : commands) // warm the page cache and the binaries
        runOnce(command);
    for (int r = 0; r < runs; ++r)
        for (Command &command : commands)
            command.samples.push_back(runOnce(command));

    std::printf("Whole processes, median of %d runs\n", runs);
    std::printf("%-28s %10s %10s %10s %12s\n", "", "wall ms", "cpu ms", "peak MiB", "MB/s (wall)");
    for (const Command &command : commands) {
        const Sample m = medians(command);
        std::printf("%-28s %10.1f %10.1f %10.1f %12.0f\n", command.label.c_str(), m.wall * 1e3,
                    m.cpu * 1e3, m.peak, double(command.inputBytes) / m.wall / 1e6);
    }
    const Sample ours10 = medians(commands[0]);
    const Sample fmt10 = medians(commands[1]);
    const Sample ours100 = medians(commands[2]);
    std::printf(
        "\ntidewell cleanse against fmt -w 1000 on 10 MiB: %.1f times as fast by wall time, "
        "%.1f by CPU time (target: at least 10)\n",
        fmt10.wall / ours10.wall, fmt10.cpu / ours10.cpu);
    std::printf("tidewell cleanse on 100 MiB: %.0f MB/s by wall time (target: at least 500, aiming "
                "at 1000)\n",
                double(commands[2].inputBytes) / ours100.wall / 1e6);
    double hostilePeak = 0;
    for (std::size_t i = firstHostile; i < endHostile; ++i)
        hostilePeak = std::max(hostilePeak, medians(commands[i]).peak);
    std::printf("peak memory: %.1f MiB on 10 MiB, %.1f MiB on 100 MiB, at most %.1f MiB on texts "
                "without cuts (target: at most 16)\n",
                ours10.peak, ours100.peak, hostilePeak);
    for (std::size_t i = 0; i + 1 < smartPairs.size(); i += 2)
        std::printf("%s: --smart takes %.2f times the CPU time of cleanse (target: at most 1.5)\n",
                    commands[smartPairs[i]].label.c_str(),
                    medians(commands[smartPairs[i + 1]]).cpu / medians(commands[smartPairs[i]]).cpu);
    for (std::size_t i = firstPipe; i + 1 < endHostile; i += 2)
        std::printf("%s: a pipe takes %.2f times the time of the file (target: at most 1.5)\n",
                    commands[i].label.c_str(),
                    medians(commands[i + 1]).wall / medians(commands[i]).wall);

    for (const char *file : {"mail10.txt", "mail10lf.txt", "mail100.txt", "blank10.txt",
                             "spaces10.txt", "letters10.txt", "textblank10.txt", "blank100.txt",
                             "spaces100.txt", "textblank100.txt", "words100.txt", "mail1000.txt"})
        unlink((dir + "/" + file).c_str());
    rmdir(dir.c_str());
    return 0;
}
