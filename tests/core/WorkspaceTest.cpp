// The workspace without a window: its text commands' trim, revert entries and
// results, and the revert history they feed.
#include "core/Workspace.h"
#include "QtPrinters.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace
{

// Cleanse with every option off changes nothing but the trim and the line
// edges, so the results below can be worked out by hand.
const CleanseOptions kNoOptions;

struct Command {
    const char *name;
    std::function<std::optional<QString>(Workspace &, QString)> run;
};

const Command kCommands[] = {
    {"Cleanse", [](Workspace &w, QString t) { return w.cleanse(std::move(t), kNoOptions); }},
    {"Paragraphs", [](Workspace &w, QString t) { return w.formatParagraphs(std::move(t), 0, 2); }},
    {"Case",
     [](Workspace &w, QString t) -> std::optional<QString> {
         return w.convertCase(std::move(t), CaseMode::Upper);
     }},
};

// All of the history, newest first, as Revert gives it back.
QStringList takeAll(Workspace &w)
{
    QStringList entries;
    while (const std::optional<QString> entry = w.TakeRevertEntry())
        entries << *entry;
    return entries;
}

TEST(Workspace, CommandsTrimSaveAndTransformEachInItsOwnWay)
{
    struct Case {
        const char *command;
        QString text;
        std::optional<QString> result; // nullopt: the text stays as it is
        QStringList saved;
    };
    const Case cases[] = {
        // Spaces alone: Cleanse and paragraphs leave them and save nothing;
        // the case conversion saves the empty text and gives it.
        {"Cleanse", QStringLiteral("   "), std::nullopt, {}},
        {"Paragraphs", QStringLiteral("   "), std::nullopt, {}},
        {"Case", QStringLiteral("   "), QString(), {QString()}},
        {"Cleanse", QString(), std::nullopt, {}},
        {"Case", QString(), QString(), {QString()}},
        // Spaces at both ends go before the command and from the saved text;
        // tabs and line breaks are no such spaces.
        {"Cleanse",
         QStringLiteral("  one  two  "),
         QStringLiteral("one  two"),
         {QStringLiteral("one  two")}},
        {"Case",
         QStringLiteral(" \tmixed Case\r\n "),
         QStringLiteral("\tMIXED CASE\r\n"),
         {QStringLiteral("\tmixed Case\r\n")}},
        {"Paragraphs",
         QStringLiteral(" word "),
         QStringLiteral("  word"),
         {QStringLiteral("word")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.command) + " on \"" + c.text.toStdString() + "\"");
        const auto command =
            std::find_if(std::begin(kCommands), std::end(kCommands),
                         [&](const Command &k) { return std::string(k.name) == c.command; });
        ASSERT_NE(command, std::end(kCommands));
        Workspace workspace;
        EXPECT_EQ(command->run(workspace, c.text), c.result);
        EXPECT_EQ(takeAll(workspace), c.saved);
    }
}

TEST(Workspace, CleanseSavesTheTrimmedTextBeforeItFailsAndCopiesNothing)
{
    Workspace workspace;
    std::u16string given;
    workspace.setCleanseFunction([&](std::u16string_view text, const CleanseOptions &) {
        given = std::u16string(text);
        return std::u16string(u"cleansed");
    });
    const QString text = QStringLiteral("   a long enough text to need a buffer of its own   ");
    QString handed = text;
    handed.detach();
    const QChar *const buffer = handed.constData();
    EXPECT_EQ(workspace.cleanse(std::move(handed), kNoOptions), QStringLiteral("cleansed"));
    EXPECT_EQ(given, u"a long enough text to need a buffer of its own");
    ASSERT_EQ(workspace.gRevertCount, 1);
    const QString &saved = workspace.gRevertHistory[1];
    EXPECT_EQ(saved, text.trimmed());
    // The saved text is the handed text cut down where it lies, not a copy.
    EXPECT_TRUE(saved.constData() >= buffer && saved.constData() < buffer + text.size());

    workspace.setCleanseFunction([](std::u16string_view, const CleanseOptions &) -> std::u16string {
        throw std::runtime_error("no");
    });
    EXPECT_THROW(workspace.cleanse(QStringLiteral(" x "), kNoOptions), std::runtime_error);
    EXPECT_EQ(takeAll(workspace), (QStringList{QStringLiteral("x"), text.trimmed()}));
}

TEST(Workspace, RevertHistoryStepsBackAndANewEntryDropsWhatWasRestored)
{
    Workspace workspace;
    workspace.PushRevert(QStringLiteral("one"));
    workspace.PushRevert(QString());
    workspace.PushRevert(QStringLiteral("three"));
    EXPECT_EQ(workspace.TakeRevertEntry(), QStringLiteral("three"));
    EXPECT_EQ(workspace.TakeRevertEntry(), QString()) << "an empty entry is an entry";
    workspace.PushRevert(QStringLiteral("four"));
    EXPECT_EQ(takeAll(workspace), (QStringList{QStringLiteral("four"), QStringLiteral("one")}));
    EXPECT_EQ(workspace.TakeRevertEntry(), std::nullopt);

    workspace.PushRevert(QStringLiteral("five"));
    workspace.ResetRevertHistory();
    EXPECT_EQ(workspace.TakeRevertEntry(), std::nullopt);
    EXPECT_EQ(workspace.gRevertHistory.size(), 1u);
}

} // namespace
