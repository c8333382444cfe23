// Input that cannot be read twice, held for the second pass: in memory up to a
// limit, past it in a temporary file that no folder lists; and what a failure to
// hold it does to the command.
#include "cli/HeldInput.h"
#include "cli/ByteSink.h"
#include "cli/FilterRun.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <dirent.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace
{

// A pipe: gives its bytes in reads of odd sizes, and cannot go back.
class PipeSource final : public ByteSource
{
  public:
    explicit PipeSource(std::string bytes) : bytes_(std::move(bytes)) {}
    std::size_t read(char *buf, std::size_t n) override
    {
        n = std::min({n, bytes_.size() - at_, std::size_t(1 + (at_ * 7919) % 70001)});
        std::copy_n(bytes_.data() + at_, n, buf);
        at_ += n;
        return n;
    }
    bool canReadAgain() const override { return false; }
    void readAgain() override { ADD_FAILURE() << "a pipe read twice"; }

  private:
    std::string bytes_;
    std::size_t at_ = 0;
};

class StringSink final : public ByteSink
{
  public:
    void write(const char *bytes, std::size_t n) override { text.append(bytes, n); }
    void flush() override {}
    std::string text;
};

std::string randomBytes(std::size_t n)
{
    std::mt19937 random(19);
    std::string bytes(n, '\0');
    for (char &c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

// Both passes read through next() in the sizes the command line asks for.
std::string readAll(ByteSource &source)
{
    std::string all;
    char buffer[65536];
    for (;;) {
        const std::string_view bytes = source.next(buffer, sizeof buffer);
        if (bytes.empty())
            return all;
        all.append(bytes);
    }
}

// The held input's temporary files open now: on Linux, open descriptors whose
// file has been removed; on Windows, our files in the temporary folder, which
// the system deletes as they are closed.
int heldFilesOpen()
{
    int count = 0;
#if defined(_WIN32)
    for (const auto &entry :
         std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
        count += entry.path().filename().string().starts_with("tidewell-input-") ? 1 : 0;
#else
    DIR *fds = opendir("/proc/self/fd");
    if (!fds)
        return -1;
    while (const dirent *entry = readdir(fds)) {
        char target[4096];
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        const ssize_t n = readlink(link.c_str(), target, sizeof target);
        if (n > 0 && std::string_view(target, std::size_t(n)).ends_with("(deleted)"))
            ++count;
    }
    closedir(fds);
#endif
    return count;
}

TEST(HeldInput, GivesEveryByteBackFromMemoryAndFromItsFile)
{
    // Past the limit in the middle of a block, across several blocks of the file.
    const std::string bytes = randomBytes(3 * HoldSettings::kBlock + 12345);
    for (const std::size_t memory :
         {std::size_t(0), HoldSettings::kBlock, 8 * HoldSettings::kBlock}) {
        SCOPED_TRACE(memory);
        PipeSource pipe(bytes);
        HoldSettings settings;
        settings.memoryBytes = memory;
        settings.reserveBytes = 0;
        const int before = heldFilesOpen();
        HeldInput held(pipe, settings);
        EXPECT_TRUE(readAll(held) == bytes) << "first pass";
        EXPECT_EQ(held.spilled(), memory < bytes.size());
        held.readAgain();
        EXPECT_TRUE(readAll(held) == bytes) << "second pass";
        held.readAgain();
        EXPECT_TRUE(readAll(held) == bytes) << "third pass";
        EXPECT_EQ(heldFilesOpen(), before + (held.spilled() ? 1 : 0))
            << "the temporary file is open while the input is held";
        held.release();
        EXPECT_EQ(heldFilesOpen(), before);
    }
}

// Past the memory limit, a temporary file that cannot be written stops the command
// with its reason, and nothing is written.
TEST(HeldInput, AFileThatCannotBeHeldFailsNamingTheReasonWithNothingWritten)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("tidewell-held-" + std::to_string(std::random_device()()));
    std::filesystem::create_directory(dir);
    const std::string folder = dir.string();
    const std::string plain = folder + "/plain";
    std::ofstream(plain) << "x";
    std::string text;
    while (text.size() < 3 * HoldSettings::kBlock)
        text += "> some quoted text of a mail\n";

    struct Case {
        const char *what;
        HoldSettings settings;
        std::string folder;
        std::string reason; // the system's words: Linux's only
    };
    // A folder below a regular file cannot exist, whoever runs the test; no file
    // system has the free space of the whole address space.
    const Case cases[] = {
        {"no such folder", {0, plain + "/tmp", 0}, plain + "/tmp", "Not a directory"},
        {"file system nearly full",
         {0, folder, std::uint64_t(1) << 62},
         folder,
         "its file system is nearly full"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PipeSource pipe(text);
        StringSink out;
        std::ostringstream err;
        FilterSpec spec;
        spec.cleanse.RemoveEnabled = true;
        spec.cleanse.RemoveCharacter = u">";
        spec.cleanse.Reflow = true;
        EXPECT_EQ(
            runFilter(spec, false, pipe, out, err, TextFilter::kDefaultPieceUnits, c.settings), 1);
        EXPECT_EQ(out.text, "");
        const std::string said =
            "tidewell: cannot hold standard input in the temporary folder " + c.folder + ": ";
        EXPECT_TRUE(err.str().starts_with(said) && err.str().ends_with("\n")) << err.str();
        // The system's reasons on Windows are in its own language.
        const bool ours = c.reason == "its file system is nearly full";
#if defined(_WIN32)
        if (!ours)
            continue;
#endif
        EXPECT_EQ(err.str(), said + c.reason + "\n") << ours;
    }
    std::filesystem::remove_all(dir);
}

// Held in a file or not, the command's output is the same.
TEST(HeldInput, TheOutputDoesNotDependOnWhereTheInputIsHeld)
{
    std::string text;
    for (int i = 0; text.size() < 3 * HoldSettings::kBlock; ++i)
        text += "> line " + std::to_string(i) + " of a quoted mail\n" + (i % 7 ? "" : ">\n");
    FilterSpec spec;
    spec.cleanse.RemoveEnabled = true;
    spec.cleanse.RemoveCharacter = u">";
    spec.cleanse.Reflow = true;
    spec.cleanse.KeepShortLines = true; // needs the survey of the first pass
    std::string outputs[2];
    for (int spill = 0; spill < 2; ++spill) {
        PipeSource pipe(text);
        StringSink out;
        std::ostringstream err;
        HoldSettings settings;
        settings.memoryBytes = spill ? 0 : 8 * HoldSettings::kBlock;
        settings.reserveBytes = 0;
        EXPECT_EQ(runFilter(spec, false, pipe, out, err, TextFilter::kDefaultPieceUnits, settings),
                  0)
            << err.str();
        outputs[spill] = out.text;
    }
    EXPECT_FALSE(outputs[0].empty());
    EXPECT_TRUE(outputs[0] == outputs[1]);
}

} // namespace
