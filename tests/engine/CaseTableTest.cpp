// The case table that builds without ICU use, against ICU itself for every code
// point: a new ICU (a new Unicode version) fails here until the table is made
// again (cmake --build build --target case-table).
#include "engine/CaseTable.h"

#include <gtest/gtest.h>

#include <unicode/uchar.h>

namespace
{

TEST(GeneratedCaseTable, EqualsIcuForEveryCodePoint)
{
    int differences = 0;
    for (UChar32 c = 0; c <= 0x10FFFF && differences < 10; ++c) {
        const char32_t u = char32_t(c);
        const bool same = casefold::table::Upper(u) == char32_t(u_toupper(c)) &&
                          casefold::table::Lower(u) == char32_t(u_tolower(c)) &&
                          casefold::table::Fold(u) == char32_t(u_foldCase(c, U_FOLD_CASE_DEFAULT));
        if (!same) {
            ++differences;
            using casefold::table::Fold, casefold::table::Lower, casefold::table::Upper;
            ADD_FAILURE() << "U+" << std::hex << c << ": table " << unsigned(Upper(u)) << " "
                          << unsigned(Lower(u)) << " " << unsigned(Fold(u)) << ", ICU "
                          << u_toupper(c) << " " << u_tolower(c) << " "
                          << u_foldCase(c, U_FOLD_CASE_DEFAULT);
        }
    }
}

// Hand-checked mappings, so that the table and ICU cannot both be wrong the same way.
TEST(GeneratedCaseTable, KnownMappings)
{
    using namespace casefold::table;
    EXPECT_EQ(Upper(U'a'), U'A');
    EXPECT_EQ(Upper(U'ÿ'), U'Ÿ'); // U+00FF -> U+0178
    EXPECT_EQ(Upper(U'ß'), U'ß'); // only a full mapping (SS) exists
    EXPECT_EQ(Lower(U'Ā'), U'ā'); // the alternating Latin Extended-A
    EXPECT_EQ(Lower(U'ā'), U'ā');
    EXPECT_EQ(Fold(U'ς'), U'σ');  // final sigma folds to sigma
    EXPECT_EQ(Upper(U'ſ'), U'S'); // long s
    EXPECT_EQ(Lower(U'İ'), U'i'); // dotted capital I: simple mapping
    EXPECT_EQ(Fold(U'ẞ'), U'ß');  // capital sharp s
    EXPECT_EQ(Upper(U'𐐨'), U'𐐀'); // Deseret, outside the BMP
    EXPECT_EQ(Lower(U'Ⰰ'), U'ⰰ'); // Glagolitic
    EXPECT_EQ(Upper(char32_t(0x10FFFF)), char32_t(0x10FFFF));
}

} // namespace
