/*
 * Checks two text helpers for language data: SplitText, which fills a list with the text after the
 * first separator and then the text before it, and ExpandLineBreaks, which turns each complete
 * #13#10 marker into a carriage return and line feed.
 */
#include "Language.h"

#include <gtest/gtest.h>

namespace {

TEST(SplitTextTest, GivesTheTextAfterTheFirstSeparatorThenTheTextBefore) {
    struct TCase {
        QString Text;
        QStringList Expected;
    };
    const TCase Cases[] = {
        {"Label1.Caption=Position", {"Position", "Label1.Caption"}},
        {"a=b=c", {"b=c", "a"}},
        {"key=", {"", "key"}},
        {"=value", {"value", ""}},
        {"no separator", {"no separator"}},
        {"", {""}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Text.toStdString());
        // The list starts with a leftover entry, so each case also shows that SplitText replaces
        // the list's contents rather than appending to them.
        QStringList List{"left over"};
        SplitText(Case.Text, "=", List);
        EXPECT_EQ(List, Case.Expected);
    }
    QStringList List;
    SplitText("one||two||three", "||", List);
    EXPECT_EQ(List, QStringList({"two||three", "one"}));
}

TEST(ExpandLineBreaksTest, TurnsEveryMarkerIntoCarriageReturnLineFeed) {
    struct TCase {
        QString Text, Expected;
    };
    // Only a whole "#13#10" is replaced: a cut-off one, or one split by a space, stays as written.
    const TCase Cases[] = {
        {"plain", "plain"},
        {"a#13#10b", "a\r\nb"},
        {"#13#10#13#10", "\r\n\r\n"},
        {"name:#13#10", "name:\r\n"},
        {"#13#1", "#13#1"},
        {"#13 #10", "#13 #10"},
        {"", ""},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Text.toStdString());
        EXPECT_EQ(ExpandLineBreaks(Case.Text), Case.Expected);
    }
}

} // namespace
