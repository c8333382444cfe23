// The main window's commands on big documents, against the text box's own cost of showing the
// texts they show.
//
// Offscreen, with the real clipboard layer (LF line breaks on the clipboard, as on Linux) and
// the window in its first-run state. Each iteration starts from the same state (empty boxes,
// empty revert history, the mail on the clipboard), runs the text box alone, resets, then runs
// the command; `box_ms` is the text box's own cost and `x_box` the command's time divided by
// it. Targets: F5 on 10 MB within 1.3 times the box (`setPlainText` of the pasted text, then
// of the result), F5 on 1 MB under 50 ms; side by side with the box's cost of setting the text
// they show, F9 Revert within 1.2 times and File > Open (the file box answered at once, the
// mail as a UTF-8 file with LF line breaks) within 1.5 times. Times are CPU time of the one
// thread that does all of it, page faults included. The busy pointer these commands show is
// part of the command's time.
#include "Controls.h"
#include "Fakes.h"
#include "MailText.h"
#include "core/Workspace.h"
#include "engine/Engine.h"
#include "mainwindow/DocumentBox.h"
#include "mainwindow/DocumentEdit.h"
#include "mainwindow/frmMain.h"
#include "platform/Clipboard.h"
#include "platform/Desktop.h"
#include "platform/Messages.h"
#include "platform/RegistryStore.h"
#include "platform/Services.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

constexpr std::size_t kMB = std::size_t{1} << 20;

double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A message box in a benchmark means a command failed.
class NoMessages final : public Messages
{
  public:
    void showMessage(MessageIcon, const QString &text) override
    {
        throw std::runtime_error("message shown: " + text.toStdString());
    }
};

class CountingDesktop final : public Desktop
{
  public:
    int beeps = 0;
    void setTopMost(QWidget *, bool) override {}
    int shellOpen(const QString &, const QString &, int, const QString &, const QString &) override
    {
        return ShellResult::Opened;
    }
    void showHelp(const QString &, QWidget *) override {}
    void beep() override { ++beeps; }
};

// The mail as it arrives and as the first-run Cleanse leaves it.
struct Texts {
    QString file;      // a UTF-8 file of the mail with LF line breaks
    QString clipboard; // LF line breaks, as another program puts it on the clipboard
    QString pasted;    // the document after a Paste: CR LF
    QString saved;     // what the Cleanse saves: the pasted text without spaces at its ends
    QString result;    // the document after the Cleanse: CR LF
};

const Texts &texts(std::size_t bytes)
{
    static std::map<std::size_t, Texts> made;
    auto it = made.find(bytes);
    if (it != made.end())
        return it->second;
    const std::u16string mail = mailtext::generate(bytes);
    CleanseOptions firstRun;
    firstRun.RemoveEnabled = true;
    firstRun.RemoveCharacter = u">";
    firstRun.RemoveDoubleSpaces = true;
    firstRun.Reflow = true;
    Texts t;
    t.pasted = QString::fromStdU16String(mail);
    t.clipboard = t.pasted;
    t.clipboard.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.saved = QString::fromStdU16String(std::u16string(TrimSpaces(mail)));
    t.result = QString::fromStdU16String(CleanseText(TrimSpaces(mail), firstRun));
    static QTemporaryDir files;
    t.file = files.filePath(QStringLiteral("mail-%1.txt").arg(bytes));
    QFile out(t.file);
    const QByteArray utf8 = t.clipboard.toUtf8();
    if (!out.open(QIODevice::WriteOnly) || out.write(utf8) != utf8.size())
        throw std::runtime_error("cannot write the mail file");
    return made.emplace(bytes, std::move(t)).first->second;
}

// One window for the whole run, with a settings store of its own.
struct World {
    World()
    {
        qputenv("TIDEWELL_REGISTRY_DIR", folder.path().toLocal8Bit());
        store = createRegistryStore([](const std::string &) {});
        Settings(*store).write(Catalogue::DisableSkin, 1); // the plain look
        window =
            std::make_unique<frmMain>(Services{clipboard, messages, desktop, *store,
                                               fakes.commonDialog, fakes.taskbar, fakes.hotkey},
                                      workspace, folder.path());
        window->show();
        QApplication::processEvents();
    }

    QPlainTextEdit *box() const { return window->activeTextBox(); }

    // Empty boxes, empty history, the mail on the clipboard.
    void reset(const Texts &t)
    {
        for (const char *name : {"txtContent", "txtWrapped"})
            findControl<DocumentEdit>(*window, name)->setPlainText(QString());
        workspace.ResetRevertHistory();
        QGuiApplication::clipboard()->setText(t.clipboard);
        QApplication::processEvents();
    }

    QTemporaryDir folder;
    SystemClipboard clipboard;
    NoMessages messages;
    CountingDesktop desktop;
    FakeServices fakes; // the file boxes (Open answered at once) and the taskbar watcher
    std::unique_ptr<RegistryStore> store;
    Workspace workspace;
    std::unique_ptr<frmMain> window;
};

World *world = nullptr;

using Step = std::function<void(World &, const Texts &)>;

struct Case {
    const char *name;
    Step prepare; // after the reset, not timed
    Step command;
    Step box; // the text box's own work for what the command shows; empty: none
    Step check;
};

void registerCase(const Case &c, std::size_t megabytes)
{
    const std::string name = std::string(c.name) + " / mail " + std::to_string(megabytes) + "MB";
    benchmark::RegisterBenchmark(name.c_str(),
                                 [c, megabytes](benchmark::State &state) {
                                     const Texts &t = texts(megabytes * kMB);
                                     World &w = *world;
                                     double boxSeconds = 0;
                                     double commandSeconds = 0;
                                     try {
                                         for (auto _ : state) {
                                             state.PauseTiming();
                                             if (c.box) {
                                                 w.reset(t);
                                                 if (c.prepare)
                                                     c.prepare(w, t);
                                                 const double start = cpuSeconds();
                                                 c.box(w, t);
                                                 boxSeconds += cpuSeconds() - start;
                                             }
                                             w.reset(t);
                                             if (c.prepare)
                                                 c.prepare(w, t);
                                             state.ResumeTiming();
                                             const double start = cpuSeconds();
                                             c.command(w, t);
                                             commandSeconds += cpuSeconds() - start;
                                         }
                                         c.check(w, t);
                                     } catch (const std::exception &error) {
                                         state.SkipWithError(error.what());
                                         return;
                                     }
                                     const auto n = static_cast<double>(state.iterations());
                                     state.counters["cmd_ms"] = commandSeconds / n * 1000;
                                     if (c.box) {
                                         state.counters["box_ms"] = boxSeconds / n * 1000;
                                         state.counters["x_box"] = commandSeconds / boxSeconds;
                                     }
                                     state.SetBytesProcessed(
                                         static_cast<std::int64_t>(state.iterations()) *
                                         static_cast<std::int64_t>(megabytes * kMB));
                                 })
        ->Unit(benchmark::kMillisecond)
        // The untimed resets cost more than most commands: a fixed count keeps the run short.
        ->Iterations(megabytes >= 10 ? 3 : 20);
}

// The text of a box as the commands read it.
QString document(World &w)
{
    return DocumentBox::text(w.box());
}

void expect(bool holds, const char *otherwise)
{
    if (!holds)
        throw std::runtime_error(otherwise);
}

QString withLf(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void registerAll()
{
    const Step paste = [](World &w, const Texts &) { w.window->paste(); };
    const Step pasteAndCleanse = [](World &w, const Texts &) {
        w.window->paste();
        w.window->cleanse();
    };
    const Step cleanse = [](World &w, const Texts &) { w.window->cleanse(); };
    const Step showResult = [](World &w, const Texts &t) { w.box()->setPlainText(t.result); };
    const Step resultShown = [](World &w, const Texts &t) {
        expect(document(w) == t.result, "the document holds another text");
    };

    const std::vector<Case> cases = {
        {"F5 Paste, Cleanse && Copy", nullptr,
         [](World &w, const Texts &) { w.window->pasteCleanseCopy(); },
         [](World &w, const Texts &t) {
             w.box()->setPlainText(t.clipboard);
             w.box()->setPlainText(t.result);
         },
         [resultShown](World &w, const Texts &t) {
             resultShown(w, t);
             expect(QGuiApplication::clipboard()->text() == withLf(t.result),
                    "F5 copied another text");
             expect(w.workspace.gRevertCount == 2 && w.workspace.gRevertHistory[2] == t.saved,
                    "F5 saved other texts");
             expect(w.desktop.beeps > 0, "no beep");
         }},
        {"F2 Paste", nullptr, paste,
         [](World &w, const Texts &t) { w.box()->setPlainText(t.clipboard); },
         [](World &w, const Texts &t) {
             expect(document(w) == t.pasted && w.workspace.gRevertCount == 1, "Paste went wrong");
         }},
        {"F3 Cleanse after F2", paste, cleanse, showResult, resultShown},
        {"F3 Cleanse after an edit",
         [](World &w, const Texts &) {
             w.window->paste();
             // A keystroke typed and taken back: the box's own edit.
             QTextCursor end(w.box()->document());
             end.movePosition(QTextCursor::End);
             end.insertText(QStringLiteral("x"));
             end.deletePreviousChar();
         },
         cleanse, showResult, resultShown},
        {"F9 Revert", pasteAndCleanse, [](World &w, const Texts &) { w.window->revert(); },
         [](World &w, const Texts &t) { w.box()->setPlainText(t.pasted); },
         [](World &w, const Texts &t) {
             expect(document(w) == t.saved, "Revert brought back another text");
         }},
        {"File > Open", nullptr,
         [](World &w, const Texts &t) {
             w.fakes.commonDialog.answer = t.file;
             w.window->openDocument();
         },
         [](World &w, const Texts &t) { w.box()->setPlainText(t.clipboard); },
         [](World &w, const Texts &t) {
             expect(document(w) == t.pasted && w.workspace.gRevertCount == 1, "Open went wrong");
         }},
        {"F4 Copy", pasteAndCleanse, [](World &w, const Texts &) { w.window->CopyToClipBoard(); },
         nullptr,
         [](World &, const Texts &t) {
             expect(QGuiApplication::clipboard()->text() == withLf(t.result),
                    "Copy copied another text");
         }},
    };
    for (const std::size_t megabytes : {1, 10})
        for (const Case &c : cases)
            registerCase(c, megabytes);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    int count = argc;

    World theWorld;
    world = &theWorld;
    registerAll();
    benchmark::Initialize(&count, argv);
    if (benchmark::ReportUnrecognizedArguments(count, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
