// File > Open of a 100 MB text file against the text box's own cost of showing
// the same text, and the reading and writing of such a file alone.
//
// "Open vs text box" times, in each iteration, both of these into the same
// emptied box of a real main window: the text box alone (DocumentBox::setText
// of the text as decoded, then the events that show it) and the whole Open
// command (the file box answered at once, the file read and decoded, the old
// text saved for Revert, the same DocumentBox::setText and events). Target:
// open_ms / box_ms (the "ratio" counter) at most 1.3. Times are the main
// thread's CPU time, page faults included: on a shared machine wall time
// mostly measures the neighbours.
#include "Fakes.h"
#include "MailText.h"
#include "WidgetsBenchMain.h"
#include "core/Workspace.h"
#include "mainwindow/DocumentBox.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/modMain.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <stdexcept>

namespace
{

constexpr std::size_t kFileBytes = std::size_t{100} << 20;

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The mail text of the engine benchmarks as a file: UTF-8, with LF or CR LF.
struct TextFileOnDisk {
    QString path;
    QString decoded; // what the file holds, decoded apart from our reader
    qint64 bytes = 0;
};

TextFileOnDisk makeFile(const QTemporaryDir &dir, const char *name, bool crlf)
{
    std::u16string text = mailtext::generate(kFileBytes);
    if (!crlf)
        std::erase(text, u'\r');
    const std::string utf8 = mailtext::toUtf8(text);
    TextFileOnDisk file{dir.filePath(QString::fromLatin1(name)), QString::fromStdU16String(text),
                        qint64(utf8.size())};
    QFile out(file.path);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(utf8.data(), qint64(utf8.size())) != file.bytes)
        throw std::runtime_error("cannot write the benchmark's file");
    return file;
}

class Bench
{
  public:
    Bench()
    {
        if (!dir.isValid())
            throw std::runtime_error("no temporary folder");
        window = std::make_unique<frmMain>(fakes.services(), workspace, dir.path());
        window->resize(800, 600);
        window->show();
        QCoreApplication::processEvents();
        lf = makeFile(dir, "mail-lf.txt", false);
        crlf = makeFile(dir, "mail-crlf.txt", true);
    }

    QPlainTextEdit *box() const { return window->activeTextBox(); }

    // An empty box and history, as a fresh start leaves them; not timed.
    void empty()
    {
        DocumentBox::setText(box(), QString());
        workspace.ResetRevertHistory();
        QCoreApplication::processEvents();
    }

    double timeTextBox(const QString &text)
    {
        const double start = threadSeconds();
        DocumentBox::setText(box(), text);
        QCoreApplication::processEvents();
        return threadSeconds() - start;
    }

    double timeOpen(const QString &path)
    {
        fakes.commonDialog.answer = path;
        const double start = threadSeconds();
        window->openDocument();
        QCoreApplication::processEvents();
        const double spent = threadSeconds() - start;
        if (!fakes.messages.shown.empty())
            throw std::runtime_error(fakes.messages.shown.back().text.toStdString());
        return spent;
    }

    QTemporaryDir dir;
    FakeServices fakes;
    Workspace workspace;
    std::unique_ptr<frmMain> window;
    TextFileOnDisk lf;
    TextFileOnDisk crlf;
};

Bench &bench()
{
    static Bench instance;
    return instance;
}

void openVsTextBox(benchmark::State &state, const TextFileOnDisk &file)
{
    Bench &b = bench();
    double box = 0;
    double open = 0;
    bool openFirst = false;
    for (auto _ : state) {
        // Each goes first in turn, so that neither always finds the memory
        // the other has just given back.
        double boxNow = 0;
        double openNow = 0;
        for (int turn = 0; turn < 2; ++turn) {
            b.empty();
            if ((turn == 0) == openFirst)
                openNow = b.timeOpen(file.path);
            else
                boxNow = b.timeTextBox(file.decoded);
        }
        if (DocumentBox::text(b.box()).size() < file.decoded.size())
            throw std::runtime_error("the file did not reach the box whole");
        openFirst = !openFirst;
        box += boxNow;
        open += openNow;
        state.SetIterationTime(openNow);
    }
    const double n = double(state.iterations());
    state.counters["box_ms"] = box * 1000 / n;
    state.counters["open_ms"] = open * 1000 / n;
    state.counters["ratio"] = open / box;
    state.counters["file_MB"] = double(file.bytes) / double(1 << 20);
    b.empty();
}

void readTextFile(benchmark::State &state, const TextFileOnDisk &file)
{
    for (auto _ : state) {
        modMain::TextFile read = modMain::ReadTextFile(file.path);
        benchmark::DoNotOptimize(read.text.data());
    }
    state.SetBytesProcessed(state.iterations() * file.bytes);
}

void writeTextFile(benchmark::State &state, modMain::LineBreak lineBreak)
{
    Bench &b = bench();
    // The document's text as Save As hands it over: CR LF line breaks.
    const QString &document = b.crlf.decoded;
    const QString out = b.dir.filePath(QStringLiteral("saved.txt"));
    for (auto _ : state)
        modMain::WriteTextFile(out, document, lineBreak);
    const bool lf = lineBreak == modMain::LineBreak::Lf;
    state.SetBytesProcessed(state.iterations() * (lf ? b.lf.bytes : b.crlf.bytes));
}

void registerAll()
{
    Bench &b = bench();
    benchmark::RegisterBenchmark("Open vs text box / 100 MB LF", openVsTextBox, std::cref(b.lf))
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(3);
    benchmark::RegisterBenchmark("Open vs text box / 100 MB CR LF", openVsTextBox,
                                 std::cref(b.crlf))
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("ReadTextFile / 100 MB LF", readTextFile, std::cref(b.lf))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("WriteTextFile / 100 MB LF", writeTextFile, modMain::LineBreak::Lf)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
}

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetsBenchmarks(argc, argv, registerAll);
}
