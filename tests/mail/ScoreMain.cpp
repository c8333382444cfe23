// tidewell_mail_score: runs `tidewell cleanse` on each mail of the corpus
// (tests/mail/SOURCES.md) in each mode and scores the output against the
// hand-written ideal (tests/mail/RULES.md). `make mail-score` prints its
// tables; `--check-targets` fails when --smart misses the targets.

#include "MailScore.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The scorer's own environment, passed unchanged to every spawned cleanse run.
extern char **environ;

namespace
{

namespace fs = std::filesystem;
using mailscore::Score;

// One way of running cleanse: name is what --mode matches and what target messages print, option
// the switch placed right after "cleanse".
struct Mode {
    const char *name;
    const char *option; // nullptr: the first-run Cleanse
};

// Order here is the order of the tables when no --mode is named; main keeps pointers into this
// array, so it must outlive the run.
constexpr Mode kModes[] = {
    {"default", nullptr},
    {"quote-markers-only", "--quote-markers-only"},
    {"keep-blank-lines", "--keep-blank-lines"},
    {"keep-short-lines", "--keep-short-lines"},
    {"smart", "--smart"},
};

// One corpus pair; name is the input's file name without ".txt", used for sorting and to label
// verbose lines.
struct Message {
    std::string name; // NNN-short-name
    fs::path input;
    fs::path ideal;
};

// All pairs of one folder under the label given on the command line; the label also decides
// whether verbose details are printed.
struct Set {
    std::string label; // "tuning", "held-out"
    std::vector<Message> messages;
};

// Sums one set's scores under one mode; the wrong-gap list of sum stays empty because Add never
// copies it.
struct Totals {
    std::size_t messages = 0, perfect = 0;
    Score sum;

    void Add(const Score &score)
    {
        ++messages;
        // A bool adds 1 or 0, so this counts perfect messages.
        perfect += score.perfect;
        sum.decisions += score.decisions;
        sum.decisionsRight += score.decisionsRight;
        sum.wronglyJoined += score.wronglyJoined;
        sum.wronglyKept += score.wronglyKept;
        sum.breakKinds += score.breakKinds;
        sum.charsLost += score.charsLost;
        sum.charsAdded += score.charsAdded;
    }
    double PercentRight() const
    {
        // A set with no line-break decisions counts as 100%, so it can never fail the 98% target;
        // 49 right of 50 gives exactly 98.0, which passes.
        return sum.decisions == 0 ? 100.0 : 100.0 * sum.decisionsRight / sum.decisions;
    }
};

std::optional<std::string> ReadFile(const fs::path &path)
{
    // Binary mode keeps CR LF as they are, so the scorer sees the bytes on disk; nullopt only when
    // the file cannot be opened.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The pairs of a folder: every NNN-name.txt with its NNN-name.ideal.txt.
std::optional<std::vector<Message>> ReadPairs(const fs::path &folder)
{
    // The error_code overload makes an unreadable folder set error instead of throwing; the loop
    // then does not run and the check after it reports the folder.
    std::error_code error;
    std::vector<Message> messages;
    for (const auto &entry : fs::directory_iterator(folder, error)) {
        const std::string file = entry.path().filename().string();
        // "001-hi.txt" is an input; "001-hi.ideal.txt" also ends in ".txt" and must be skipped as
        // the partner, not read as a second input.
        if (!file.ends_with(".txt") || file.ends_with(".ideal.txt"))
            continue;
        // Drops the four characters of ".txt": "001-hi.txt" gives "001-hi".
        const std::string name = file.substr(0, file.size() - 4);
        const fs::path ideal = folder / (name + ".ideal.txt");
        // An input without its ideal stops the whole run rather than being left out of the totals.
        if (!fs::exists(ideal)) {
            std::cerr << "tidewell_mail_score: " << entry.path().string() << " has no ideal "
                      << ideal.filename().string() << "\n";
            return std::nullopt;
        }
        messages.push_back({name, entry.path(), ideal});
    }
    if (error) {
        std::cerr << "tidewell_mail_score: cannot read " << folder.string() << ": "
                  << error.message() << "\n";
        return std::nullopt;
    }
    if (messages.empty()) {
        std::cerr << "tidewell_mail_score: no mail in " << folder.string() << "\n";
        return std::nullopt;
    }
    // Directory order is unspecified; sorting by name makes tables and verbose lines the same on
    // every run.
    std::sort(messages.begin(), messages.end(),
              [](const Message &a, const Message &b) { return a.name < b.name; });
    return messages;
}

// `tidewell cleanse [option] [--explain] < input`, its standard output whole.
std::optional<std::string> Cleanse(const std::string &program, const Mode &mode,
                                   const fs::path &input, bool explain = false)
{
    // out[0] is the read end the scorer drains, out[1] becomes the child's standard output.
    int out[2];
    if (pipe(out) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads the mail straight from the file as standard input, so the parent only has to
    // read the pipe.
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // After dup2 the child closes both original pipe ends, so its standard output is the only
    // write end it holds.
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    // posix_spawn takes non-const char pointers; the strings are only read, never written.
    std::vector<char *> argv{const_cast<char *>(program.c_str()), const_cast<char *>("cleanse")};
    if (mode.option)
        argv.push_back(const_cast<char *>(mode.option));
    if (explain)
        argv.push_back(const_cast<char *>("--explain"));
    // The argument list must end with a null pointer.
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end before reading, or read would never see end of file while
    // the parent itself still holds a writer.
    close(out[1]);
    // posix_spawn returns the error number instead of setting errno, hence strerror(spawned).
    if (spawned != 0) {
        close(out[0]);
        std::cerr << "tidewell_mail_score: cannot run " << program << ": " << std::strerror(spawned)
                  << "\n";
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    // Reads until end of file (read returns 0); an interrupted read is retried, any other error
    // ends the loop and the exit status decides the result.
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(out[0]);
    int status = 0;
    // Retried on EINTR so the child is always reaped and status holds its real exit.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A non-zero exit or a signal discards whatever output arrived, and the caller stops the run.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::cerr << "tidewell_mail_score: " << program << " cleanse "
                  << (mode.option ? mode.option : "") << " failed on " << input.string() << "\n";
        return std::nullopt;
    }
    return text;
}

void PrintTable(const Mode &mode, const std::vector<std::pair<std::string, Totals>> &rows)
{
    // One heading per mode, then a row per set in command-line order; %% prints a literal percent
    // sign.
    std::printf("\n%s\n", mode.option ? mode.option : "default (first-run Cleanse)");
    std::printf("%-9s %9s %8s %15s %13s %12s %11s %12s %10s\n", "set", "decisions", "% right",
                "wrongly joined", "wrongly kept", "break kinds", "chars lost", "chars added",
                "perfect");
    for (const auto &[label, totals] : rows) {
        // The perfect column reads like "3 of 5".
        const std::string perfect =
            std::to_string(totals.perfect) + " of " + std::to_string(totals.messages);
        std::printf("%-9s %9zu %7.1f%% %15zu %13zu %12zu %11zu %12zu %10s\n", label.c_str(),
                    totals.sum.decisions, totals.PercentRight(), totals.sum.wronglyJoined,
                    totals.sum.wronglyKept, totals.sum.breakKinds, totals.sum.charsLost,
                    totals.sum.charsAdded, perfect.c_str());
    }
}

const char *MissName(mailscore::Miss miss)
{
    switch (miss) {
    case mailscore::Miss::Joined:
        return "wrongly joined";
    case mailscore::Miss::Kept:
        return "wrongly kept";
    case mailscore::Miss::Kind:
        return "break kind";
    }
    // Reached only for a value none of the cases names.
    return "";
}

// The targets the engine is tuned to reach on real mail.
bool MeetsTargets(const std::string &label, const Totals &totals)
{
    // All three targets are checked and each miss is printed, so one run reports every shortfall
    // rather than the first.
    bool met = true;
    if (totals.PercentRight() < 98.0) {
        std::printf("%s: %.1f%% of line-break decisions right, the target is 98%%\n", label.c_str(),
                    totals.PercentRight());
        met = false;
    }
    if (totals.sum.charsLost > 0) {
        std::printf("%s: %zu characters lost, the target is none\n", label.c_str(),
                    totals.sum.charsLost);
        met = false;
    }
    // Two thirds in integers: 6 of 9 gives 18 < 18, false, so it passes; 5 of 9 gives 15 < 18 and
    // fails.
    if (totals.perfect * 3 < totals.messages * 2) {
        std::printf("%s: %zu of %zu messages perfect, the target is two thirds\n", label.c_str(),
                    totals.perfect, totals.messages);
        met = false;
    }
    return met;
}

int Usage()
{
    std::cerr << "usage: tidewell_mail_score --tidewell PROGRAM [--tuning DIR] [--held-out DIR]\n"
                 "         [--mode NAME]... [--verbose] [--check-targets]\n"
                 "modes: default, quote-markers-only, keep-blank-lines, keep-short-lines, smart\n"
                 "       (all of them when none is named)\n"
                 "--verbose lists each wrong gap of the tuning set with the rule that decided\n"
                 "          it (cleanse --explain); the held-out set shows\n"
                 "          totals only, so that nothing is tuned to its messages\n";
    // Exit code 2 means a bad command line or run error, kept apart from 1, which means only that
    // targets were missed.
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    std::string program;
    std::vector<std::pair<std::string, fs::path>> folders;
    std::vector<const Mode *> modes;
    bool verbose = false, checkTargets = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last falls through to the final else and prints
        // the usage.
        const bool hasValue = i + 1 < argc;
        if (arg == "--tidewell" && hasValue) {
            // A repeated --tidewell keeps the last program; --tuning and --held-out may repeat,
            // each adding its own set.
            program = argv[++i];
        } else if (arg == "--tuning" && hasValue) {
            folders.emplace_back("tuning", argv[++i]);
        } else if (arg == "--held-out" && hasValue) {
            folders.emplace_back("held-out", argv[++i]);
        } else if (arg == "--mode" && hasValue) {
            const std::string name = argv[++i];
            const auto found = std::find_if(std::begin(kModes), std::end(kModes),
                                            [&](const Mode &mode) { return name == mode.name; });
            if (found == std::end(kModes)) {
                std::cerr << "tidewell_mail_score: no mode " << name << "\n";
                return Usage();
            }
            // --mode may repeat; a mode named twice is run and printed twice.
            modes.push_back(found);
        } else if (arg == "--verbose") {
            verbose = true;
        } else if (arg == "--check-targets") {
            checkTargets = true;
        } else {
            return Usage();
        }
    }
    if (program.empty() || folders.empty())
        return Usage();
    if (modes.empty())
        for (const Mode &mode : kModes)
            modes.push_back(&mode);

    std::vector<Set> sets;
    for (const auto &[label, folder] : folders) {
        // Every folder is read before any cleanse runs, so a bad folder fails at once with exit 2.
        auto messages = ReadPairs(folder);
        if (!messages)
            return 2;
        sets.push_back({label, std::move(*messages)});
    }

    bool met = true;
    for (const Mode *mode : modes) {
        std::vector<std::pair<std::string, Totals>> rows;
        // Detail lines are gathered while the sets run and printed after the table, so the table's
        // rows stay together.
        std::vector<std::string> details;
        for (const Set &set : sets) {
            Totals totals;
            for (const Message &message : set.messages) {
                const auto input = ReadFile(message.input);
                const auto ideal = ReadFile(message.ideal);
                if (!input || !ideal) {
                    std::cerr << "tidewell_mail_score: cannot read " << message.name << "\n";
                    return 2;
                }
                // One failed cleanse run aborts the whole scoring with exit 2.
                const auto output = Cleanse(program, *mode, message.input);
                if (!output)
                    return 2;
                const Score score = mailscore::ScoreMessage(*input, *ideal, *output);
                totals.Add(score);
                // Details come only from the set labelled "tuning"; held-out messages contribute
                // to totals alone.
                if (verbose && set.label == "tuning" && (score.charsLost || score.charsAdded))
                    details.push_back(message.name + ": " + std::to_string(score.charsLost) +
                                      " characters lost, " + std::to_string(score.charsAdded) +
                                      " added");
                if (verbose && set.label == "tuning" && !score.wrong.empty()) {
                    // The rule that decided each wrong gap, as --explain names it.
                    const auto explained = Cleanse(program, *mode, message.input, true);
                    if (!explained)
                        return 2;
                    const auto tags = mailscore::ExplainedGaps(*explained);
                    for (const auto &gap : score.wrong) {
                        const std::string rules = mailscore::GapRules(tags, gap);
                        details.push_back(message.name + ": " + MissName(gap.miss) +
                                          (gap.decision ? "" : " (no break in the input)") + ": " +
                                          mailscore::DescribeGap(*ideal, gap) +
                                          (rules.empty() ? "" : "  <- " + rules));
                    }
                }
            }
            rows.emplace_back(set.label, totals);
        }
        PrintTable(*mode, rows);
        for (const std::string &line : details)
            std::printf("  %s\n", line.c_str());
        if (checkTargets)
            for (const auto &[label, totals] : rows)
                met = MeetsTargets(std::string(mode->name) + ", " + label, totals) && met;
    }
    // 1 when any set in any mode missed a target (only with --check-targets), otherwise 0.
    return met ? 0 : 1;
}
