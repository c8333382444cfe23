// The three mail options on real-shaped mail: each case cleansed with the
// first-run options, then with each option added, then with all three. Every
// expected text was worked out by hand from the rules in
// docs/smart-cleansing.md; the comments give the figures that decide.

#include "TestText.h"
#include "engine/CutSearch.h"
#include "engine/Pieces.h"
#include "engine/ShortLines.h"
#include "engine/TextFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace
{

std::u16string Lines(std::initializer_list<std::u16string_view> lines)
{
    std::u16string text;
    for (std::u16string_view line : lines) {
        if (line.data() != lines.begin()->data())
            text += u"\r\n";
        text += line;
    }
    return text;
}

struct MailCase {
    const char *name;
    std::u16string mail;
    std::u16string firstRun;     // today's Cleanse
    std::u16string quoteMarkers; // + Quote Markers Only
    std::u16string blankLines;   // + Keep Blank Lines
    std::u16string shortLines;   // + Keep Short Lines
    std::u16string smart;        // all three
    // The wrap width of the text Keep Short Lines judges, without and with
    // Quote Markers Only (kNoWrapWidth: none).
    std::size_t width;
    std::size_t smartWidth;
};

void PrintTo(const MailCase &c, std::ostream *out)
{
    *out << c.name;
}

enum Option { kFirstRun, kQuoteMarkers, kBlankLines, kShortLines, kSmart };

CleanseOptions With(Option option)
{
    CleanseOptions o = FirstRunOptions();
    o.QuoteMarkersOnly = option == kQuoteMarkers || option == kSmart;
    o.KeepBlankLines = option == kBlankLines || option == kSmart;
    o.KeepShortLines = option == kShortLines || option == kSmart;
    return o;
}

const std::u16string &Expected(const MailCase &c, Option option)
{
    switch (option) {
    case kFirstRun:
        return c.firstRun;
    case kQuoteMarkers:
        return c.quoteMarkers;
    case kBlankLines:
        return c.blankLines;
    case kShortLines:
        return c.shortLines;
    case kSmart:
        break;
    }
    return c.smart;
}

constexpr Option kOptions[] = {kFirstRun, kQuoteMarkers, kBlankLines, kShortLines, kSmart};
constexpr std::size_t kNone = engine::kNoWrapWidth;

// Paragraphs as they come out joined.
const std::u16string kCache = u"The cache is rebuilt on every start, which takes a minute or more "
                              u"on the old machines in the lab, and nobody likes to wait that long";
const std::u16string kIndex = u"That is because the index -> cache step runs before the version "
                              u"check, so I moved it after the check and now the old machines "
                              u"start in a few seconds.";
const std::u16string kIndexNoArrow = u"That is because the index - cache step runs before the "
                                     u"version check, so I moved it after the check and now the "
                                     u"old machines start in a few seconds.";
const std::u16string kThanks = u"Thanks for the quick look at the parser change, I will send a "
                               u"new version tomorrow with the test you asked for and the comment "
                               u"fixed";
const std::u16string kBuild = u"I looked at the failing build this morning and the problem is not "
                              u"in the compiler at all, it comes from the cache that the test "
                              u"runner keeps between runs.";
const std::u16string kParser = u"The parser read one byte past the end of a quoted line when the "
                               u"line ended in a backslash, so stop at the line end instead of "
                               u"reading on.";
const std::u16string kRelease = u"Before the release we still need to do three things, in this "
                                u"order, and all of them before Friday:";
const std::u16string kItem = u"1. Build the packages with the new compiler flags and check that "
                             u"the tests still pass on every machine we support.";
const std::u16string kSounds = u"Sounds good to me, I will review the translations on Thursday "
                               u"and merge them after the release candidate is out, unless "
                               u"someone objects";
const std::u16string kTranslations = u"The translations are not ready yet, and I am not sure "
                                     u"they will be done before Friday, so the release may have "
                                     u"to wait for them unless we ship without the new languages";

const std::u16string kTide = u"The tide tables for next week are attached, and the boat - "
                             u"harbour times are in the second table, with the weekend on a "
                             u"separate page for once";
const std::u16string kTideArrow = u"The tide tables for next week are attached, and the boat -> "
                                  u"harbour times are in the second table, with the weekend on a "
                                  u"separate page for once";

// The cases of real mail's classes of errors (docs/smart-cleansing.md).
const std::u16string kReleased = u"The release was tagged on Monday and the packages went out to "
                                 u"the mirrors.";
const std::u16string kSecondRun = u"Then the second test run failed on two of the build "
                                  u"machines for no reason that we could see.";
const std::u16string kNightly = u"We moved the nightly builds to the new machines last week, and "
                                u"since then the cache has been cold after every restart, which "
                                u"makes the first build of the day slow.";
const std::u16string kSettings = u"I will look at the cache settings tomorrow and send you the "
                                 u"numbers from the old machines so that we can compare them "
                                 u"with the new ones before we decide anything about the move.";
const std::u16string kRebuilt = u"The cache is rebuilt on every start, which takes a minute or "
                                u"more on the old machines in the lab";
const std::u16string kScriptIntro =
    u"The script that I run every night looks like this, and it has "
    u"not failed once since we moved it to the new machine last "
    u"spring:";
const std::u16string kLockComment =
    u"# Lock the mailbox first; if that does not succeed in a minute, give up and";
const std::u16string kDiskQuestion =
    u"3. Why does the filter drop mail that comes in while the disk is full?";
const std::u16string kDiskFull =
    u"\tWhen the disk fills up, the filter cannot write its lock file, and it";
const std::u16string kHandsBack =
    u"hands the message back to the mail server, which tries again later.";
const std::u16string kNothingLost =
    u"Nothing is lost, but the message may take an hour to come in.";
const std::u16string kWeeklyNotes = u"The weekly notes are at the usual places, and the older "
                                    u"issues are in the archive where they have always been.";
const std::u16string kNoteOne =
    u"[1] http://example.org/archive/weekly/notes/2024/the-long-address-of-it";
const std::u16string kNoteTwo = u"[2] http://example.org/notes/2024-07-20.html";
const std::u16string kArmourOne =
    u"kQ3pZx7LmW2vT9bYc4NfR8sJhD1gKaE6uOyI0tBnVqXlCw5rMz+HjPdFo/Sie7Ab";
const std::u16string kArmourTwo =
    u"Tb2Rc9LwXy4Nq7Kv0Jp3Hs6Dm1Gf8Ze5Ua+Ob/Ql2Ik7Mj4Ln9Po0Qr3St6Uv8Wxy";
const std::u16string kBannerQuestion = u"*** When I send the mistakes back to myself to train the "
                                       u"filter, should I keep the headers it added?";
const std::u16string kBannerAnswer =
    u"Yes. The filter reads its own headers to find the copy of the "
    u"message it kept, and without them it cannot learn from the "
    u"mistake at all.";
const std::u16string kClosedBanner =
    u"----- The following addresses had permanent fatal errors, see below -----";
const std::u16string kExpanded = u"zoe@example.org (expanded from: team@example.org)";
const std::u16string kTabAttribution = u"\tOn Wed, 7 Feb 2007, Andrew Morton wrote:";
const std::u16string kSuspect =
    u"\t I suspect all of this is due to the way the allocation works in the";
const std::u16string kNeverSleep = u"which assumes that it may never sleep.";
const std::u16string kItDoes =
    u"\tIt does, and the change is now in the tree with a note in the log that";
const std::u16string kBrokenOn = u"On Mon, 7 Oct 2002 19:28:51 +0200";
const std::u16string kServerReply = u"The server turned the message away with this reply, which I "
                                    u"have never seen before:";
const std::u16string kReplyOne =
    u"550-5.7.1 This message was sent from an address that may not send mail";
const std::u16string kReplyTwo = u"550-5.7.1 to this list. Please ask the owner of the list";
const std::u16string kReplyThree = u"550 5.7.1 for more information.";
const std::u16string kReplies = kReplyOne + u" " + kReplyTwo + u" " + kReplyThree;
const std::u16string kTypist =
    u"An error was detected while processing the message you sent. A list of the addresses it "
    u"could not reach follows.\tThis list is in a format that allows programs to act on it; you "
    u"can safely ignore the numbers.";
const std::u16string kHowto =
    u"Can anyone point me to a howto on running a mailing list? I am not after anything that is "
    u"tied to one package or program, but rather something that gives general advice on the "
    u"headers and on dealing with returned mail.";
const std::u16string kKernelLog = u"The kernel log shows the lines below each time that the file "
                                  u"is read from the disk of the new machine, and the read then "
                                  u"fails at the same block:";
const std::u16string kLogOne =
    u"sd_init_command: disk=sda, block=871769260, count=26, while the read goes";
const std::u16string kLogTwo = u"sda6: rw=0, want=1044134458, limit=951401367";
const std::u16string kDeliveryFailed = u"Delivery failed for the message you sent to the";
const std::u16string kRecipient = u"Recipient name not recognised by the mail server that";
const std::u16string kRecipientJoined =
    kRecipient + u" serves the list, and the message was returned to you unread.";
const std::u16string kFailedOneLine = kDeliveryFailed + u" " + kRecipientJoined;
const std::u16string kNewPackages =
    u"The new packages are in the repository now, and the old ones will stay there for a week in "
    u"case anything breaks on the older machines.";
const std::u16string kUnderscores(47, u'_');
const std::u16string kListInfo = u"http://lists.freshrpms.net/mailman/listinfo/rpm-list";
const std::u16string kAlternating =
    u"I would like to ask this on the list: would the dependency of 250k, the alsa-lib package, "
    u"for many packages (mplayer, ogle, xine) be a problem for the users of these packages? As I "
    u"really feel like adding it now.";
const std::u16string kTables = u"The tide tables for next week are attached, and the harbour "
                               u"times are in the second table.";
const std::u16string kRule(72, u'-');
const std::u16string kCode = u"The fix is one line in the loop that fills the cache on each "
                             u"start-up; for (i = 0; i < n; i++) { cache[i] = fill(i);";

const std::u16string kFarm = u"The build farm moved to the new rack on Monday, and since then "
                             u"every one nightly run has been slower by about a third than "
                             u"before the move, which nobody expected.";
const std::u16string kSpeed = u"To get the old speed back, edit the cache settings and restart.";

const std::u16string kMirror = u"The nightly build could not be copied to the mirror because "
                               u"its disk was full at the time.";
const std::u16string kTonight = u"Please check how much space is left on the mirror before we "
                                u"try again tonight.";

const MailCase kMailCases[] = {
    // Lines after the removal: 54, 33, 68, 63, 0, 69, 69, 8, 15 units (the
    // arrow's line 70 with its ">"). Open breaks and the widths that explain
    // them: [68, 71] ("on" + "the"), [69, 71] ("check," + "so"), [69, 77]
    // ("few" + "seconds."): three from 69, and 68 has only one. With the
    // arrow, [70, 72] in place of the second: three from 70, two at 69.
    {"NestedQuotesWithAddressesAndArrows",
     Lines({u"On Tue, 3 Jun 2025, Anna Berg <anna@example.org> wrote:",
            u"> Bob Smith <bob@example.org> wrote:",
            u"> > The cache is rebuilt on every start, which takes a minute or more on",
            u"> > the old machines in the lab, and nobody likes to wait that long", u">",
            u"> That is because the index -> cache step runs before the version check,",
            u"> so I moved it after the check and now the old machines start in a few",
            u"> seconds.", u">>> even older text"}),
     Lines({u"On Tue, 3 Jun 2025, Anna Berg <anna@example.org wrote:",
            u"Bob Smith <bob@example.org wrote:",
            u"The cache is rebuilt on every start, which takes a minute or more on the old "
            u"machines in the lab, and nobody likes to wait that long " +
                kIndexNoArrow,
            u"even older text"}),
     Lines({u"On Tue, 3 Jun 2025, Anna Berg <anna@example.org> wrote:",
            u"Bob Smith <bob@example.org> wrote:", kCache + u" " + kIndex, u"even older text"}),
     Lines({u"On Tue, 3 Jun 2025, Anna Berg <anna@example.org wrote:",
            u"Bob Smith <bob@example.org wrote:", kCache, u"", kIndexNoArrow, u"even older text"}),
     Lines({u"On Tue, 3 Jun 2025, Anna Berg <anna@example.org wrote:",
            u"Bob Smith <bob@example.org wrote:", kCache, u"", kIndexNoArrow, u"even older text"}),
     Lines({u"On Tue, 3 Jun 2025, Anna Berg <anna@example.org> wrote:",
            u"Bob Smith <bob@example.org> wrote:", kCache, u"", kIndex, u"even older text"}),
     69, 69},

    // One open break that explains widths: "new" (65) + "version" [65, 72];
    // "Cheers," + "Bob" explains none from 60 up, and stays.
    {"GreetingBlankLinesAndSignOff",
     Lines({u"Hi Anna,", u"", u"Thanks for the quick look at the parser change, I will send a new",
            u"version tomorrow with the test you asked for and the comment fixed", u"",
            u"As you say,", u"", u"> the old machines start in a few seconds now", u"", u"Cheers,",
            u"Bob"}),
     u"Hi Anna, " + kThanks +
         u" As you say, the old machines start in a few seconds now Cheers, Bob",
     u"Hi Anna, " + kThanks +
         u" As you say, the old machines start in a few seconds now Cheers, Bob",
     Lines({u"Hi Anna,", u"", kThanks, u"", u"As you say,", u"",
            u"the old machines start in a few seconds now", u"", u"Cheers, Bob"}),
     Lines({u"Hi Anna,", u"", kThanks, u"", u"As you say,", u"",
            u"the old machines start in a few seconds now", u"", u"Cheers,", u"Bob"}),
     Lines({u"Hi Anna,", u"", kThanks, u"", u"As you say,", u"",
            u"the old machines start in a few seconds now", u"", u"Cheers,", u"Bob"}),
     65, 65},

    // [72, 80] and [67, 74]: two at 72, one from 67. The signature's first
    // line is 72 long, and "Phone" would not have fitted after it: only the
    // block keeps it.
    {"SignatureBlock",
     Lines({u"I looked at the failing build this morning and the problem is not in the",
            u"compiler at all, it comes from the cache that the test runner keeps",
            u"between runs.", u"", u"Thanks,", u"Bob", u"-- ",
            u"Bob Smith, Release Engineering, Example Org, 12 Long Street, Springfield",
            u"Phone +1 555 0100, or leave a message with the front desk",
            u"https://example.org/bob"}),
     Lines({kBuild, u"",
            u"Thanks, Bob -- Bob Smith, Release Engineering, Example Org, 12 Long Street, "
            u"Springfield Phone +1 555 0100, or leave a message with the front desk "
            u"https://example.org/bob"}),
     Lines({kBuild, u"",
            u"Thanks, Bob -- Bob Smith, Release Engineering, Example Org, 12 Long Street, "
            u"Springfield Phone +1 555 0100, or leave a message with the front desk "
            u"https://example.org/bob"}),
     Lines({kBuild, u"",
            u"Thanks, Bob -- Bob Smith, Release Engineering, Example Org, 12 Long Street, "
            u"Springfield Phone +1 555 0100, or leave a message with the front desk "
            u"https://example.org/bob"}),
     Lines({kBuild, u"", u"Thanks,", u"Bob", u"--",
            u"Bob Smith, Release Engineering, Example Org, 12 Long Street, Springfield",
            u"Phone +1 555 0100, or leave a message with the front desk",
            u"https://example.org/bob"}),
     Lines({kBuild, u"", u"Thanks,", u"Bob", u"--",
            u"Bob Smith, Release Engineering, Example Org, 12 Long Street, Springfield",
            u"Phone +1 555 0100, or leave a message with the front desk",
            u"https://example.org/bob"}),
     67, 67},

    // One open break: "line" (68) + "ended" [68, 73]. The second trailer is 77
    // long (78 with its ">"), past the width: only the tag after it keeps it.
    {"Trailers",
     Lines({u"The parser read one byte past the end of a quoted line when the line",
            u"ended in a backslash, so stop at the line end instead of reading on.", u"",
            u"Signed-off-by: Anna Berg <anna.berg@example.org>",
            u"Reviewed-by: Bartholomew Longfellow-Smith <bartholomew.longfellow@example.org>",
            u"Tested-by: Chloe Martin <chloe@example.org>"}),
     Lines({kParser, u"",
            u"Signed-off-by: Anna Berg <anna.berg@example.org Reviewed-by: Bartholomew "
            u"Longfellow-Smith <bartholomew.longfellow@example.org Tested-by: Chloe Martin "
            u"<chloe@example.org"}),
     Lines({kParser, u"",
            u"Signed-off-by: Anna Berg <anna.berg@example.org> Reviewed-by: Bartholomew "
            u"Longfellow-Smith <bartholomew.longfellow@example.org> Tested-by: Chloe Martin "
            u"<chloe@example.org>"}),
     Lines({kParser, u"",
            u"Signed-off-by: Anna Berg <anna.berg@example.org Reviewed-by: Bartholomew "
            u"Longfellow-Smith <bartholomew.longfellow@example.org Tested-by: Chloe Martin "
            u"<chloe@example.org"}),
     Lines({kParser, u"", u"Signed-off-by: Anna Berg <anna.berg@example.org",
            u"Reviewed-by: Bartholomew Longfellow-Smith <bartholomew.longfellow@example.org",
            u"Tested-by: Chloe Martin <chloe@example.org"}),
     Lines({kParser, u"", u"Signed-off-by: Anna Berg <anna.berg@example.org>",
            u"Reviewed-by: Bartholomew Longfellow-Smith <bartholomew.longfellow@example.org>",
            u"Tested-by: Chloe Martin <chloe@example.org>"}),
     68, 68},

    // The patch is a kept block from its "diff" line on: no open break is
    // left, so there is no width. The hunk line (74) would have been joined.
    {"Patch",
     Lines({u"Here is the fix for the crash you saw, on top of the current branch:", u"",
            u"diff --git a/src/reader.c b/src/reader.c", u"--- a/src/reader.c",
            u"+++ b/src/reader.c",
            u"@@ -10,7 +10,7 @@ static int read_line(struct reader *r, struct line *out)",
            u"     if (c == EOF)", u"-        r->pos++;", u"+        r->pos = r->end;",
            u"     return c;"}),
     Lines({u"Here is the fix for the crash you saw, on top of the current branch:",
            u"diff --git a/src/reader.c b/src/reader.c --- a/src/reader.c +++ b/src/reader.c @@ "
            u"-10,7 +10,7 @@ static int read_line(struct reader *r, struct line *out) if (c == "
            u"EOF) - r-pos++; + r-pos = r-end; return c;"}),
     Lines({u"Here is the fix for the crash you saw, on top of the current branch:",
            u"diff --git a/src/reader.c b/src/reader.c --- a/src/reader.c +++ b/src/reader.c @@ "
            u"-10,7 +10,7 @@ static int read_line(struct reader *r, struct line *out) if (c == "
            u"EOF) - r->pos++; + r->pos = r->end; return c;"}),
     Lines({u"Here is the fix for the crash you saw, on top of the current branch:", u"",
            u"diff --git a/src/reader.c b/src/reader.c --- a/src/reader.c +++ b/src/reader.c @@ "
            u"-10,7 +10,7 @@ static int read_line(struct reader *r, struct line *out) if (c == "
            u"EOF) - r-pos++; + r-pos = r-end; return c;"}),
     Lines({u"Here is the fix for the crash you saw, on top of the current branch:", u"",
            u"diff --git a/src/reader.c b/src/reader.c", u"--- a/src/reader.c",
            u"+++ b/src/reader.c",
            u"@@ -10,7 +10,7 @@ static int read_line(struct reader *r, struct line *out)",
            u"if (c == EOF)", u"- r-pos++;", u"+ r-pos = r-end;", u"return c;"}),
     Lines({u"Here is the fix for the crash you saw, on top of the current branch:", u"",
            u"diff --git a/src/reader.c b/src/reader.c", u"--- a/src/reader.c",
            u"+++ b/src/reader.c",
            u"@@ -10,7 +10,7 @@ static int read_line(struct reader *r, struct line *out)",
            u"if (c == EOF)", u"- r->pos++;", u"+ r->pos = r->end;", u"return c;"}),
     kNone, kNone},

    // [71, 74] ("and" + "all") and [68, 73] ("the" + "tests"): two at 71, one
    // from 68. The items keep the breaks before them.
    {"NumberedList",
     Lines({u"Before the release we still need to do three things, in this order, and",
            u"all of them before Friday:", u"",
            u"1. Build the packages with the new compiler flags and check that the",
            u"tests still pass on every machine we support.", u"2. Update the notes",
            u"3. Tell the list"}),
     Lines({kRelease, kItem, u"2. Update the notes 3. Tell the list"}),
     Lines({kRelease, kItem, u"2. Update the notes 3. Tell the list"}),
     Lines({kRelease, u"", kItem, u"2. Update the notes 3. Tell the list"}),
     Lines({kRelease, u"", kItem, u"2. Update the notes", u"3. Tell the list"}),
     Lines({kRelease, u"", kItem, u"2. Update the notes", u"3. Tell the list"}), 68, 68},

    // [72, 80], [67, 74], [65, 73]: three at 72 and 73, two from 67.
    {"WrappedParagraph",
     Lines({u"I looked at the failing build this morning and the problem is not in the",
            u"compiler at all, it comes from the cache that the test runner keeps",
            u"between runs, and clearing it makes every test pass again on both", u"machines"}),
     u"I looked at the failing build this morning and the problem is not in the compiler at "
     u"all, it comes from the cache that the test runner keeps between runs, and clearing it "
     u"makes every test pass again on both machines",
     u"I looked at the failing build this morning and the problem is not in the compiler at "
     u"all, it comes from the cache that the test runner keeps between runs, and clearing it "
     u"makes every test pass again on both machines",
     u"I looked at the failing build this morning and the problem is not in the compiler at "
     u"all, it comes from the cache that the test runner keeps between runs, and clearing it "
     u"makes every test pass again on both machines",
     u"I looked at the failing build this morning and the problem is not in the compiler at "
     u"all, it comes from the cache that the test runner keeps between runs, and clearing it "
     u"makes every test pass again on both machines",
     u"I looked at the failing build this morning and the problem is not in the compiler at "
     u"all, it comes from the cache that the test runner keeps between runs, and clearing it "
     u"makes every test pass again on both machines",
     67, 67},

    // A paragraph written as one line of 135, then a quote wrapped at 72:
    // [135, 137], [66, 70], [70, 74] (the attribution's break before the
    // quote changes level and counts for no width): two at 70, one down to
    // 66. The long line is more than half as long again.
    {"LongUnwrappedLineBeforeAQuote",
     Lines({u"Sounds good to me, I will review the translations on Thursday and merge them "
            u"after the release candidate is out, unless someone objects",
            u"On Tue, 3 Jun 2025 at 10:15, Anna Berg <anna@example.org> wrote:",
            u"> The translations are not ready yet, and I am not sure they will be",
            u"> done before Friday, so the release may have to wait for them unless we",
            u"> ship without the new languages"}),
     Lines({kSounds + u" On Tue, 3 Jun 2025 at 10:15, Anna Berg <anna@example.org wrote:",
            kTranslations}),
     Lines({kSounds + u" On Tue, 3 Jun 2025 at 10:15, Anna Berg <anna@example.org> wrote:",
            kTranslations}),
     Lines({kSounds + u" On Tue, 3 Jun 2025 at 10:15, Anna Berg <anna@example.org wrote:",
            kTranslations}),
     Lines({kSounds, u"On Tue, 3 Jun 2025 at 10:15, Anna Berg <anna@example.org wrote:",
            kTranslations}),
     Lines({kSounds, u"On Tue, 3 Jun 2025 at 10:15, Anna Berg <anna@example.org> wrote:",
            kTranslations}),
     66, 66},

    // The example of the help pages (resources/help/cleansing.html). The
    // quote: [66, 71] ([67, 72] with the arrow's ">") and [66, 69]: two from
    // 66 (67, and one at 66).
    {"HelpPageExample",
     Lines({u"Hi Sam,", u"", u"On Tue, 3 Jun 2025, Alex <alex@example.org> wrote:",
            u"> The tide tables for next week are attached, and the boat -> harbour",
            u"> times are in the second table, with the weekend on a separate page", u"> for once",
            u"", u"Thanks,", u"Sam", u"-- ", u"Sam Lee, Harbour Office"}),
     Lines({u"Hi Sam, On Tue, 3 Jun 2025, Alex <alex@example.org wrote:",
            kTide + u" Thanks, Sam -- Sam Lee, Harbour Office"}),
     Lines({u"Hi Sam, On Tue, 3 Jun 2025, Alex <alex@example.org> wrote:",
            kTideArrow + u" Thanks, Sam -- Sam Lee, Harbour Office"}),
     Lines({u"Hi Sam,", u"", u"On Tue, 3 Jun 2025, Alex <alex@example.org wrote:", kTide, u"",
            u"Thanks, Sam -- Sam Lee, Harbour Office"}),
     Lines({u"Hi Sam,", u"", u"On Tue, 3 Jun 2025, Alex <alex@example.org wrote:", kTide, u"",
            u"Thanks,", u"Sam", u"--", u"Sam Lee, Harbour Office"}),
     Lines({u"Hi Sam,", u"", u"On Tue, 3 Jun 2025, Alex <alex@example.org> wrote:", kTideArrow, u"",
            u"Thanks,", u"Sam", u"--", u"Sam Lee, Harbour Office"}),
     66, 66},

    // No line reaches 60: no width, nothing is joined.
    {"AddressBlock",
     Lines({u"Please send the signed form to:", u"", u"Example Org", u"Accounts", u"12 Long Street",
            u"Springfield 12345"}),
     Lines({u"Please send the signed form to:",
            u"Example Org Accounts 12 Long Street Springfield 12345"}),
     Lines({u"Please send the signed form to:",
            u"Example Org Accounts 12 Long Street Springfield 12345"}),
     Lines({u"Please send the signed form to:", u"",
            u"Example Org Accounts 12 Long Street Springfield 12345"}),
     Lines({u"Please send the signed form to:", u"", u"Example Org", u"Accounts", u"12 Long Street",
            u"Springfield 12345"}),
     Lines({u"Please send the signed form to:", u"", u"Example Org", u"Accounts", u"12 Long Street",
            u"Springfield 12345"}),
     kNone, kNone},

    // A full line that ends a sentence (74, 74 and 18 units): [74, 78] twice,
    // W = 74. Keep Short Lines joins after the period too.
    {"SentenceEndOnAFullLine",
     Lines({u"The release was tagged on Monday and the packages went out to the mirrors.",
            u"Then the second test run failed on two of the build machines for no reason",
            u"that we could see."}),
     Lines({kReleased, kSecondRun}), Lines({kReleased, kSecondRun}), Lines({kReleased, kSecondRun}),
     kReleased + u" " + kSecondRun, kReleased + u" " + kSecondRun, 74, 74},

    // A quote wrapped at 56 (52, 56, 53) in a reply wrapped at 72. Level 0:
    // [72, 75], [72, 78], W = 72; level 1 has one break that explains a width
    // ([60, 64]) and takes the text's, 72. The quote's own margin is 56: both
    // its lines reach two thirds of it and are joined. "Thanks," stays.
    {"QuoteNarrowerThanTheReply",
     Lines({u"Anna wrote:", u"> We moved the nightly builds to the new machines last",
            u"> week, and since then the cache has been cold after every",
            u"> restart, which makes the first build of the day slow.",
            u"I will look at the cache settings tomorrow and send you the numbers from",
            u"the old machines so that we can compare them with the new ones before we",
            u"decide anything about the move.", u"", u"Thanks,", u"Bob"}),
     Lines({u"Anna wrote:", kNightly, kSettings, u"", u"Thanks, Bob"}),
     Lines({u"Anna wrote:", kNightly, kSettings, u"", u"Thanks, Bob"}),
     Lines({u"Anna wrote:", kNightly, kSettings, u"", u"Thanks, Bob"}),
     Lines({u"Anna wrote:", kNightly, kSettings, u"", u"Thanks,", u"Bob"}),
     Lines({u"Anna wrote:", kNightly, kSettings, u"", u"Thanks,", u"Bob"}), 72, 72},

    // The reply's wrapper pushed "finish." (7) off a quoted line of 67 and
    // lost its marker: 67 + 1 + 7 > 72 (one break, [72, 75]), and the
    // fragment is short and goes on with the sentence. Quote levels alone
    // keep it apart; Keep Short Lines joins it on both sides.
    {"FragmentOfARewrappedQuote",
     Lines({u"Bob wrote:",
            u"> The cache is rebuilt on every start, which takes a minute or more on the",
            u"> old machines in the lab, and nobody likes to wait so long for it to", u"finish.",
            u"> That is why I moved the check to the end of the start-up sequence.", u"",
            u"Right, I will test it."}),
     Lines({u"Bob wrote:", kRebuilt + u", and nobody likes to wait so long for it to finish.",
            u"That is why I moved the check to the end of the start-up sequence.", u"",
            u"Right, I will test it."}),
     Lines({u"Bob wrote:", kRebuilt + u", and nobody likes to wait so long for it to", u"finish.",
            u"That is why I moved the check to the end of the start-up sequence.", u"",
            u"Right, I will test it."}),
     Lines({u"Bob wrote:", kRebuilt + u", and nobody likes to wait so long for it to finish.",
            u"That is why I moved the check to the end of the start-up sequence.", u"",
            u"Right, I will test it."}),
     Lines({u"Bob wrote:",
            kRebuilt + u", and nobody likes to wait so long for it to finish. That is why I "
                       u"moved the check to the end of the start-up sequence.",
            u"", u"Right, I will test it."}),
     Lines({u"Bob wrote:",
            kRebuilt + u", and nobody likes to wait so long for it to finish. That is why I "
                       u"moved the check to the end of the start-up sequence.",
            u"", u"Right, I will test it."}),
     72, 72},

    // A mail program broke a comment line of a script (75 units) before
    // "send" (4); the tail lost its "#". The prose gives the width: one break,
    // 72 + "once" ([72, 76]). 75 + 1 + 4 > 72, and the tail, half the width
    // or less and starting small, stands between two comment lines: Keep
    // Short Lines joins it to the comment before, and keeps every other break
    // of the script. "rm" after a comment of 25 is code, not a tail. Without
    // Keep Blank Lines the blank line after the colon is joined away.
    {"BrokenCommentLine",
     Lines({u"The script that I run every night looks like this, and it has not failed",
            u"once since we moved it to the new machine last spring:", u"",
            u"# Lock the mailbox first; if that does not succeed in a minute, give up and", u"send",
            u"# mail to the postmaster.", u"lockfile -r 8 $mbox.lock", u"# and unlock it when done",
            u"rm -f $mbox.lock", u"# all done"}),
     Lines({kScriptIntro, kLockComment + u" send # mail to the postmaster.",
            u"lockfile -r 8 $mbox.lock # and unlock it when done rm -f $mbox.lock # all done"}),
     Lines({kScriptIntro, kLockComment + u" send # mail to the postmaster.",
            u"lockfile -r 8 $mbox.lock # and unlock it when done rm -f $mbox.lock # all done"}),
     Lines({kScriptIntro, u"", kLockComment + u" send # mail to the postmaster.",
            u"lockfile -r 8 $mbox.lock # and unlock it when done rm -f $mbox.lock # all done"}),
     Lines({kScriptIntro, u"", kLockComment + u" send", u"# mail to the postmaster.",
            u"lockfile -r 8 $mbox.lock", u"# and unlock it when done", u"rm -f $mbox.lock",
            u"# all done"}),
     Lines({kScriptIntro, u"", kLockComment + u" send", u"# mail to the postmaster.",
            u"lockfile -r 8 $mbox.lock", u"# and unlock it when done", u"rm -f $mbox.lock",
            u"# all done"}),
     72, 72},

    // An answer indented with one tab, as FAQs and some mail bodies are: a tab
    // that opens a line reaches column 8, so the lines span 77, 75 and 69. Two
    // open breaks, [77, 82] and [75, 82]: W = 75. Both are full (the second
    // after a sentence end, 75 + 1 + 7 > 75), so Keep Short Lines joins them
    // and the tab of each line joined goes; the commands under two tabs keep
    // their lines. Without it the tabs stay where the joins leave them.
    {"TabIndentedAnswer",
     Lines({u"3. Why does the filter drop mail that comes in while the disk is full?", u"",
            u"\tWhen the disk fills up, the filter cannot write its lock file, and it",
            u"\thands the message back to the mail server, which tries again later.",
            u"\tNothing is lost, but the message may take an hour to come in.", u"",
            u"\t\tlockfile -r 8 $HOME/.lock", u"\t\tformail -s procmail"}),
     Lines({kDiskQuestion, u"", kDiskFull + u" \t" + kHandsBack, u"\t" + kNothingLost, u"",
            u"\t\tlockfile -r 8 $HOME/.lock \t\tformail -s procmail"}),
     Lines({kDiskQuestion, u"", kDiskFull + u" \t" + kHandsBack, u"\t" + kNothingLost, u"",
            u"\t\tlockfile -r 8 $HOME/.lock \t\tformail -s procmail"}),
     Lines({kDiskQuestion, u"", kDiskFull + u" \t" + kHandsBack, u"\t" + kNothingLost, u"",
            u"\t\tlockfile -r 8 $HOME/.lock \t\tformail -s procmail"}),
     Lines({kDiskQuestion, u"", kDiskFull + u" " + kHandsBack + u" " + kNothingLost, u"",
            u"\t\tlockfile -r 8 $HOME/.lock", u"\t\tformail -s procmail"}),
     Lines({kDiskQuestion, u"", kDiskFull + u" " + kHandsBack + u" " + kNothingLost, u"",
            u"\t\tlockfile -r 8 $HOME/.lock", u"\t\tformail -s procmail"}),
     75, 75},

    // Notes numbered "[1]" and a signature's armour. One open break, [73, 80]:
    // W = 73 (the armour has a blank line after its first line, as it must).
    // "[2]" begins a line of its own, although 71 + 1 + 3 > 73; the lines of
    // one word longer than 20 make a column and keep their breaks, although
    // 64 + 1 + 65 > 73; "=" begins a line of its own. Without Keep Blank
    // Lines everything after "been." runs together.
    {"NotesAndArmour",
     Lines({u"The weekly notes are at the usual places, and the older issues are in the",
            u"archive where they have always been.", u"", kNoteOne, kNoteTwo, u"",
            u"-----BEGIN PGP SIGNATURE-----", u"", kArmourOne, kArmourTwo, u"Yz1Ab2Cd3E=", u"=x7Qa",
            u"-----END PGP SIGNATURE-----"}),
     Lines({kWeeklyNotes, u"",
            kNoteOne + u" " + kNoteTwo + u" -----BEGIN PGP SIGNATURE----- " + kArmourOne + u" " +
                kArmourTwo + u" Yz1Ab2Cd3E= =x7Qa -----END PGP SIGNATURE-----"}),
     Lines({kWeeklyNotes, u"",
            kNoteOne + u" " + kNoteTwo + u" -----BEGIN PGP SIGNATURE----- " + kArmourOne + u" " +
                kArmourTwo + u" Yz1Ab2Cd3E= =x7Qa -----END PGP SIGNATURE-----"}),
     Lines({kWeeklyNotes, u"", kNoteOne + u" " + kNoteTwo, u"", u"-----BEGIN PGP SIGNATURE-----",
            u"",
            kArmourOne + u" " + kArmourTwo + u" Yz1Ab2Cd3E= =x7Qa -----END PGP SIGNATURE-----"}),
     Lines({kWeeklyNotes, u"", kNoteOne, kNoteTwo, u"", u"-----BEGIN PGP SIGNATURE-----", u"",
            kArmourOne, kArmourTwo, u"Yz1Ab2Cd3E=", u"=x7Qa", u"-----END PGP SIGNATURE-----"}),
     Lines({kWeeklyNotes, u"", kNoteOne, kNoteTwo, u"", u"-----BEGIN PGP SIGNATURE-----", u"",
            kArmourOne, kArmourTwo, u"Yz1Ab2Cd3E=", u"=x7Qa", u"-----END PGP SIGNATURE-----"}),
     73, 73},

    // A question set off by "***" whose text wraps. The banners' breaks are
    // not open; one open break, [72, 77]: W = 72. The "***" line is full
    // (73 + 1 + 4 > 72) before a small letter, so its text goes on; the "-----"
    // banner is as full (73 + 1 + 15) but closed by its marks, and keeps its
    // break. Without Keep Short Lines the address runs into the banner.
    {"BannerWithText",
     Lines({u"*** When I send the mistakes back to myself to train the filter, should I",
            u"keep the headers it added?", u"",
            u"Yes. The filter reads its own headers to find the copy of the message it",
            u"kept, and without them it cannot learn from the mistake at all.", u"", kClosedBanner,
            kExpanded}),
     Lines({kBannerQuestion, u"", kBannerAnswer, u"", kClosedBanner + u" " + kExpanded}),
     Lines({kBannerQuestion, u"", kBannerAnswer, u"", kClosedBanner + u" " + kExpanded}),
     Lines({kBannerQuestion, u"", kBannerAnswer, u"", kClosedBanner + u" " + kExpanded}),
     Lines({kBannerQuestion, u"", kBannerAnswer, u"", kClosedBanner, kExpanded}),
     Lines({kBannerQuestion, u"", kBannerAnswer, u"", kClosedBanner, kExpanded}), 72, 72},

    // A reply indented with a tab, quoted after the tab ("\t> "), as change
    // logs quote mail. The markers after the tab are the quote's: level 1.
    // Quote Markers Only takes them out and makes "\t>" an empty line; the
    // lines span 76 and 78 with their tabs: W = 76 ([76, 83], [78, 82]). Both
    // wrapped breaks are full and joined, their tabs gone; the attribution
    // keeps its break (a change of level). Without Quote Markers Only the
    // Remove text leaves "\t" on the quoted blank line.
    {"QuotedAfterATab",
     Lines({kTabAttribution,
            u"\t> I suspect all of this is due to the way the allocation works in the",
            u"\t> driver, which assumes that it may never sleep.", u"\t>",
            u"\t> I bet this fixes it", u"",
            u"\tIt does, and the change is now in the tree with a note in the log that",
            u"\tsays why we made it."}),
     Lines({kTabAttribution, kSuspect + u" \t driver, " + kNeverSleep,
            u"\t \t I bet this fixes it " + kItDoes + u" \tsays why we made it."}),
     Lines({kTabAttribution, kSuspect + u" \t driver, " + kNeverSleep, u"",
            u"\t I bet this fixes it " + kItDoes + u" \tsays why we made it."}),
     Lines({kTabAttribution, kSuspect + u" \t driver, " + kNeverSleep, u"\t \t I bet this fixes it",
            u"", kItDoes + u" \tsays why we made it."}),
     Lines({kTabAttribution, kSuspect + u" driver, " + kNeverSleep, u"\t",
            u"\t I bet this fixes it", u"", kItDoes + u" says why we made it."}),
     Lines({kTabAttribution, kSuspect + u" driver, " + kNeverSleep, u"", u"\t I bet this fixes it",
            u"", kItDoes + u" says why we made it."}),
     76, 76},

    // An attribution that a mail program broke before the name ("On" ...
    // / ... "wrote:") joins whatever the widths; a server's reply quoted
    // below keeps one line a reply code ("550-" begins a line of its own, and
    // the last code, "550" alone, ends the run). One open break reaches 60:
    // [70, 74], W = 70.
    {"BrokenAttributionAndReplyCodes",
     Lines({u"On Mon, 7 Oct 2002 19:28:51 +0200", u"Bob Smith <bob@example.org> wrote:",
            u"> The server turned the message away with this reply, which I have never",
            u"> seen before:", u">", u"> " + kReplyOne, u"> " + kReplyTwo, u"> " + kReplyThree}),
     Lines({kBrokenOn + u" Bob Smith <bob@example.org wrote:", kServerReply, kReplies}),
     Lines({kBrokenOn + u" Bob Smith <bob@example.org> wrote:", kServerReply, kReplies}),
     Lines({kBrokenOn + u" Bob Smith <bob@example.org wrote:", kServerReply, u"", kReplies}),
     Lines({kBrokenOn + u" Bob Smith <bob@example.org wrote:", kServerReply, u"", kReplyOne,
            kReplyTwo, kReplyThree}),
     Lines({kBrokenOn + u" Bob Smith <bob@example.org> wrote:", kServerReply, u"", kReplyOne,
            kReplyTwo, kReplyThree}),
     70, 70},

    // A typist's wide space after a sentence's end (three spaces, a tab) does
    // not lay a line out in columns; three spaces after a word do. Two open
    // breaks, [70, 73] and [71, 77] (the spaces squeezed): W = 70, and both
    // lines are full. The table keeps its lines.
    {"TypistsWideSpaces",
     Lines({u"An error was detected while processing the message you sent.   A list of",
            u"the addresses it could not reach follows.\tThis list is in a format that",
            u"allows programs to act on it; you can safely ignore the numbers.", u"",
            u"Name      Code", u"anna      550", u"bob       451"}),
     Lines({kTypist, u"", u"Name Code anna 550 bob 451"}),
     Lines({kTypist, u"", u"Name Code anna 550 bob 451"}),
     Lines({kTypist, u"", u"Name Code anna 550 bob 451"}),
     Lines({kTypist, u"", u"Name Code", u"anna 550", u"bob 451"}),
     Lines({kTypist, u"", u"Name Code", u"anna 550", u"bob 451"}), 70, 70},

    // A paragraph a replier re-wrapped by hand, leaving a short piece at its
    // own level: "gives general" (13) after a full line (74 + 1 + 5 > 72),
    // ending no sentence, before a small letter. Two open breaks, [72, 80]
    // and [74, 79]: W = 72. Keep Short Lines joins both of its breaks; every
    // option without it joins them anyway.
    {"OrphanAtItsOwnLevel",
     Lines({u"Can anyone point me to a howto on running a mailing list? I am not after",
            u"anything that is tied to one package or program, but rather something that",
            u"gives general", u"advice on the headers and on dealing with returned mail."}),
     kHowto, kHowto, kHowto, kHowto, kHowto, 72, 72},

    // A log's lines under a wrapped sentence: a name with "_" or a digit and a
    // colon begins a line of its own ("sd_init_command:", "sda6:"), so the
    // full line before each keeps its break. One open break, [73, 76]: W = 73.
    {"LogLines",
     Lines({u"The kernel log shows the lines below each time that the file is read from",
            u"the disk of the new machine, and the read then fails at the same block:", kLogOne,
            kLogTwo}),
     Lines({kKernelLog, kLogOne + u" " + kLogTwo}), Lines({kKernelLog, kLogOne + u" " + kLogTwo}),
     Lines({kKernelLog, kLogOne + u" " + kLogTwo}), Lines({kKernelLog, kLogOne, kLogTwo}),
     Lines({kKernelLog, kLogOne, kLogTwo}), 73, 73},

    // A short report whose lines show a margin of their own (no line reaches
    // 60, so no width: the body's longest is 53 and all three reach two thirds
    // of it) but whose next fact starts with a capital: the margin joins the
    // lines that go on in small letters and leaves "Recipient ..." apart.
    {"MarginBeforeACapital",
     Lines({u"Delivery failed for the message you sent to the", kRecipient,
            u"serves the list, and the message was returned to you", u"unread."}),
     kFailedOneLine, kFailedOneLine, kFailedOneLine, Lines({kDeliveryFailed, kRecipientJoined}),
     Lines({kDeliveryFailed, kRecipientJoined}), kNone, kNone},

    // A list's footer under a rule of underscores alone on its line: like a
    // signature under "--", every break of it stays (the name and address,
    // 46 + 1 + 52 > 70, would be joined as full). One open break, [70, 75]:
    // W = 70.
    {"ListFooter",
     Lines({u"The new packages are in the repository now, and the old ones will stay",
            u"there for a week in case anything breaks on the older machines.", kUnderscores,
            u"RPM-List mailing list <RPM-List@freshrpms.net>", kListInfo}),
     Lines({kNewPackages,
            kUnderscores + u" RPM-List mailing list <RPM-List@freshrpms.net " + kListInfo}),
     Lines({kNewPackages,
            kUnderscores + u" RPM-List mailing list <RPM-List@freshrpms.net> " + kListInfo}),
     Lines({kNewPackages,
            kUnderscores + u" RPM-List mailing list <RPM-List@freshrpms.net " + kListInfo}),
     Lines(
         {kNewPackages, kUnderscores, u"RPM-List mailing list <RPM-List@freshrpms.net", kListInfo}),
     Lines({kNewPackages, kUnderscores, u"RPM-List mailing list <RPM-List@freshrpms.net>",
            kListInfo}),
     70, 70},

    // A paragraph re-wrapped narrower than it was written: long and short
    // lines in turn. No line reaches 60 with the next word, so no width; its
    // own margin is 51 (47, 51 and 45 reach two thirds of it). The long lines
    // join by the margin; each short one is the tail of the long line before
    // it, which had no room for its first word (47 + 1 + 10 > 51, 51 + 1 + 5 >
    // 51), and the sentence goes on: it joins too. Every option gives one line.
    {"AlternatingLongAndShort",
     Lines({u"I would like to ask this on the list: would the", u"dependency of 250k, the",
            u"alsa-lib package, for many packages (mplayer, ogle,", u"xine) be a problem for",
            u"the users of these packages? As I really feel", u"like adding it now."}),
     kAlternating, kAlternating, kAlternating, kAlternating, kAlternating, kNone, kNone},

    // A quote in a column of "| ": Quote Markers Only takes the bars (two
    // lines in a row, no further "|") as markers. Without it each "|" line
    // begins a line of its own, and no break explains a width; with it the
    // quote's break explains [65, 68].
    {"BarQuoting",
     Lines({u"Sam wrote:", u"| The tide tables for next week are attached, and the harbour times",
            u"| are in the second table.", u"Thanks, that helps."}),
     Lines({u"Sam wrote:",
            u"| The tide tables for next week are attached, and the harbour times | are in the "
            u"second table.",
            u"Thanks, that helps."}),
     Lines({u"Sam wrote:", kTables, u"Thanks, that helps."}),
     Lines({u"Sam wrote:",
            u"| The tide tables for next week are attached, and the harbour times | are in the "
            u"second table.",
            u"Thanks, that helps."}),
     Lines({u"Sam wrote:", u"| The tide tables for next week are attached, and the harbour times",
            u"| are in the second table.", u"Thanks, that helps."}),
     Lines({u"Sam wrote:", kTables, u"Thanks, that helps."}), kNone, 65},

    // Supercite's "Ann>" on two lines in a row quotes them under Quote
    // Markers Only. Otherwise the ">" goes wherever it is: "Ann The ... times"
    // (69) + "Ann" explains [69, 72].
    {"SupercitePrefix",
     Lines({u"Ann> The tide tables for next week are attached, and the harbour times",
            u"Ann> are in the second table.", u"Thanks, that helps."}),
     Lines({u"Ann The tide tables for next week are attached, and the harbour times Ann are "
            u"in the second table.",
            u"Thanks, that helps."}),
     Lines({kTables, u"Thanks, that helps."}),
     Lines({u"Ann The tide tables for next week are attached, and the harbour times Ann are "
            u"in the second table.",
            u"Thanks, that helps."}),
     Lines({u"Ann The tide tables for next week are attached, and the harbour times Ann are "
            u"in the second table.",
            u"Thanks, that helps."}),
     Lines({kTables, u"Thanks, that helps."}), 69, 65},

    // A rule of 72 dashes after a colon, a table in columns (runs of 9 and 5
    // spaces), and code ending in ";", "{" and "}": no break is open, so no
    // width; each keeps its line. (The last line, one unit long, always keeps
    // the break before it.)
    {"RuleColumnsAndCode",
     Lines({u"The numbers from this morning, before and after the change to the cache:", kRule,
            u"t-poppler.trace         12.9     9.7", u"t-firefox.trace         33.2    32.9", u"",
            u"The fix is one line in the loop that fills the cache on each start-up;",
            u"for (i = 0; i < n; i++) {", u"cache[i] = fill(i);", u"}"}),
     Lines({u"The numbers from this morning, before and after the change to the cache:",
            kRule + u" t-poppler.trace 12.9 9.7 t-firefox.trace 33.2 32.9 " + kCode, u"}"}),
     Lines({u"The numbers from this morning, before and after the change to the cache:",
            kRule + u" t-poppler.trace 12.9 9.7 t-firefox.trace 33.2 32.9 " + kCode, u"}"}),
     Lines({u"The numbers from this morning, before and after the change to the cache:",
            kRule + u" t-poppler.trace 12.9 9.7 t-firefox.trace 33.2 32.9", u"", kCode, u"}"}),
     Lines({u"The numbers from this morning, before and after the change to the cache:", kRule,
            u"t-poppler.trace 12.9 9.7", u"t-firefox.trace 33.2 32.9", u"",
            u"The fix is one line in the loop that fills the cache on each start-up;",
            u"for (i = 0; i < n; i++) {", u"cache[i] = fill(i);", u"}"}),
     Lines({u"The numbers from this morning, before and after the change to the cache:", kRule,
            u"t-poppler.trace 12.9 9.7", u"t-firefox.trace 33.2 32.9", u"",
            u"The fix is one line in the loop that fills the cache on each start-up;",
            u"for (i = 0; i < n; i++) {", u"cache[i] = fill(i);", u"}"}),
     kNone, kNone},

    // A quoted paragraph directly followed by the reply: the levels keep it
    // apart. [72, 75] and [73, 79]: two at 73, one at 72.
    {"QuotedParagraphThenReply",
     Lines({u"> The cache is rebuilt on every start, which takes a minute or more on the",
            u"> old machines in the lab",
            u"I see the same on mine, and it gets worse after every update of the build",
            u"tools."}),
     kRebuilt + u" I see the same on mine, and it gets worse after every update of the build "
                u"tools.",
     Lines({kRebuilt,
            u"I see the same on mine, and it gets worse after every update of the build tools."}),
     kRebuilt + u" I see the same on mine, and it gets worse after every update of the build "
                u"tools.",
     Lines({kRebuilt,
            u"I see the same on mine, and it gets worse after every update of the build tools."}),
     Lines({kRebuilt,
            u"I see the same on mine, and it gets worse after every update of the build tools."}),
     72, 72},

    // A line broken by hand at a comma, before a small letter: the sentence
    // goes on. Open breaks [72, 79] and [72, 78]: W = 72. "back," (26) is far
    // from full and the paragraph (longest 72, only two lines of 48 or more
    // among six) shows no margin; "Thanks," before a capital stays.
    {"CommaBeforeASmallLetter",
     Lines({u"The build farm moved to the new rack on Monday, and since then every one",
            u"nightly run has been slower by about a third than before the move, which",
            u"nobody expected.", u"To get the old speed back,",
            u"edit the cache settings and restart.", u"Thanks,", u"Bob"}),
     Lines({kFarm, kSpeed, u"Thanks, Bob"}), Lines({kFarm, kSpeed, u"Thanks, Bob"}),
     Lines({kFarm, kSpeed, u"Thanks, Bob"}), Lines({kFarm, kSpeed, u"Thanks,", u"Bob"}),
     Lines({kFarm, kSpeed, u"Thanks,", u"Bob"}), 72, 72},

    // Short mail with no width: the open breaks [72, 76] and [63, 68] agree
    // on none. A line of 60 units or more that ends in a word, before a
    // small letter, is joined all the same; "Regards," (8) stays.
    {"WideLineBeforeASmallLetterWithoutAWidth",
     Lines({u"The nightly build could not be copied to the mirror because its disk was",
            u"full at the time.", u"",
            u"Please check how much space is left on the mirror before we try", u"again tonight.",
            u"", u"Regards,", u"Ann"}),
     Lines({kMirror, u"", kTonight, u"", u"Regards, Ann"}),
     Lines({kMirror, u"", kTonight, u"", u"Regards, Ann"}),
     Lines({kMirror, u"", kTonight, u"", u"Regards, Ann"}),
     Lines({kMirror, u"", kTonight, u"", u"Regards,", u"Ann"}),
     Lines({kMirror, u"", kTonight, u"", u"Regards,", u"Ann"}), kNone, kNone},
};

class MailCases : public testing::TestWithParam<MailCase>
{
};

TEST_P(MailCases, EachOptionGivesTheWorkedResult)
{
    const MailCase &c = GetParam();
    for (const Implementation &impl : kImplementations) {
        for (Option option : kOptions) {
            SCOPED_TRACE(std::string(impl.name) + " option " + std::to_string(option));
            EXPECT_TEXT_EQ(impl.cleanse(c.mail, With(option)), Expected(c, option));
        }
    }
}

// The width the rule finds, on the text as stages 1 to 7 leave it.
TEST_P(MailCases, WrapWidth)
{
    const MailCase &c = GetParam();
    for (Option option : {kShortLines, kSmart})
        EXPECT_EQ(engine::SurveyText(c.mail, With(option)).textWidth,
                  option == kSmart ? c.smartWidth : c.width);
}

// The command line's way: a survey first, then the text, both in small pieces.
TEST_P(MailCases, StreamedInPieces)
{
    const MailCase &c = GetParam();
    FilterSpec spec;
    spec.cleanse = With(kSmart);
    for (std::size_t pieceUnits : {1, 7, 64}) {
        std::u16string streamed;
        TextFilter filter(
            spec, [&streamed](std::u16string_view units) { streamed += units; }, pieceUnits);
        ASSERT_TRUE(filter.NeedsSurvey());
        const std::u16string_view mail = c.mail;
        for (std::size_t at = 0; at < mail.size(); at += 5)
            filter.Survey(mail.substr(at, 5));
        for (std::size_t at = 0; at < mail.size(); at += 3)
            filter.Push(mail.substr(at, 3));
        filter.Finish();
        EXPECT_TEXT_EQ(streamed, c.smart) << "pieces of " << pieceUnits;
    }
}

// Explained, each line break of the comma and fragment cases carries the rule that
// decided it, and the tags are all that is added.
TEST(MailCasesExplained, TagsNameTheRules)
{
    FilterSpec spec;
    spec.cleanse = With(kSmart);
    spec.explain = true;
    const auto named = [](std::string_view name) -> const MailCase & {
        return *std::find_if(std::begin(kMailCases), std::end(kMailCases),
                             [&](const MailCase &c) { return c.name == name; });
    };
    EXPECT_TEXT_EQ(FilterWhole(named("CommaBeforeASmallLetter").mail, spec),
                   u"The build farm moved to the new rack on Monday, and since then every one"
                   u"\u23ce[joined: full at W=72] nightly run has been slower by about a third "
                   u"than before the move, which\u23ce[joined: full at W=72] nobody expected."
                   u"\u23ce[kept: sentence end, not full at W=72]\r\nTo get the old speed back,"
                   u"\u23ce[joined: comma, the sentence goes on] edit the cache settings and "
                   u"restart.\u23ce[kept: sentence end, not full at W=72]\r\nThanks,"
                   u"\u23ce[kept: not full at W=72]\r\nBob");
    const MailCase &c = named("FragmentOfARewrappedQuote");
    EXPECT_TEXT_EQ(
        FilterWhole(c.mail, spec),
        u"Bob wrote:\u23ce[kept: quote level changes]\r\n"
        u"The cache is rebuilt on every start, which takes a minute or more on the"
        u"\u23ce[joined: full at W=72] old machines in the lab, and nobody likes to wait so long "
        u"for it to\u23ce[joined: fragment of a rewrapped line] finish."
        u"\u23ce[joined: fragment of a rewrapped line] That is why I moved the check to the end "
        u"of the start-up sequence.\u23ce[kept: blank line]\r\n\u23ce[kept: blank line]\r\n"
        u"Right, I will test it.");
}

// A join under the mail options takes the tab that opens the joined line away
// with the line break, so the pieces of a streamed text are never cut between
// them; the plain Cleanse may cut there. (The search looks at "ab" CR LF, then
// the tab at 4 and "cd".)
TEST(MailPieces, NoCutBetweenALineBreakAndTheTabAfterIt)
{
    const std::u16string text = u"ab\r\n\tcd";
    engine::CleanseCuts plain;
    EXPECT_TRUE(plain.Begin(text, false).At(text, 4));
    engine::CleanseCuts mail;
    mail.KeepTabsWithBreaks();
    EXPECT_FALSE(mail.Begin(text, false).At(text, 4));
    EXPECT_TRUE(mail.Begin(text, false).At(text, 5)); // after the tab
}

INSTANTIATE_TEST_SUITE_P(Mail, MailCases, testing::ValuesIn(kMailCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
