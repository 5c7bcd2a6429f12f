/*
 * Checks TIniFile, which parses bytes or a file into sections of key-value pairs looked up without
 * regard to case, and WriteIniString, which changes one key in a file and leaves the other lines
 * as they were. Reading decodes UTF-8, with or without a byte order mark, and otherwise falls back
 * to the ANSI code page, so the encoding test sets that page first. A missing file reads as empty,
 * while a failed write throws std::runtime_error naming the path.
 */
#include "IniFile.h"
#include "CodePage.h"
#include "TestWindow.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(IniFileTest, ReadsByTheWindowsRules) {
    // Blanks around keys and values are trimmed. A matching pair of double or single quotes is
    // stripped, keeping the blanks inside, while a mismatched pair stays. The value runs from the
    // first '=', and a line without '=' is skipped.
    const TIniFile Ini = TIniFile::FromBytes("; a comment\r\n"
                                             "[Messages]\r\n"
                                             "  Ms_Info  =   Information   \r\n"
                                             "Ms_Quoted=\"  kept blanks  \"\r\n"
                                             "Ms_Single='single'\r\n"
                                             "Ms_Mixed=\"mixed'\r\n"
                                             "Ms_Equals=a=b==c\r\n"
                                             "ms_twice=first\r\n"
                                             "MS_TWICE=second\r\n"
                                             "no equals sign here\r\n"
                                             "[Other]\r\n"
                                             "Ms_Info=other section\r\n");
    struct TCase {
        const char *Section, *Key, *Expected;
    };
    const TCase Cases[] = {
        {"Messages", "Ms_Info", "Information"},
        {"MESSAGES", "ms_info", "Information"},
        {"Messages", "Ms_Quoted", "  kept blanks  "},
        {"Messages", "Ms_Single", "single"},
        {"Messages", "Ms_Mixed", "\"mixed'"},
        {"Messages", "Ms_Equals", "a=b==c"},
        {"Messages", "Ms_Twice", "first"},
        {"Messages", "Missing", "default"},
        {"Missing", "Ms_Info", "default"},
        {"Other", "ms_info", "other section"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Section) + "/" + Case.Key);
        EXPECT_EQ(Ini.ReadString(Case.Section, Case.Key, "default"), QString::fromUtf8(Case.Expected));
    }
    const auto Values = Ini.ReadSectionValues("messages");
    // The count is six, not seven, because the second spelling of ms_twice is dropped as a
    // duplicate; the entry keeps the key as it was first written.
    ASSERT_EQ(Values.size(), 6);
    EXPECT_EQ(Values[5], std::make_pair(QString("ms_twice"), QString("first")));
}

TEST(IniFileTest, MissingFileReadsAsFileWithoutSections) {
    const TIniFile Ini = TIniFile::Load("/nonexistent/folder/none.isl");
    EXPECT_EQ(Ini.ReadString("Messages", "Ms_Info", "x"), "x");
    EXPECT_TRUE(Ini.ReadSectionValues("Messages").isEmpty());
}

TEST(IniFileTest, DecodesUtf8WithOrWithoutMarkAndOtherwiseTheCodePage) {
    SetAnsiCodePage(1251);
    const QString Word = QString::fromUtf8("Привет");
    EXPECT_EQ(TIniFile::FromBytes("[S]\nK=" + Word.toUtf8()).ReadString("S", "K", {}), Word);
    EXPECT_EQ(TIniFile::FromBytes("\xEF\xBB\xBF[S]\nK=" + Word.toUtf8()).ReadString("S", "K", {}), Word);
    EXPECT_EQ(TIniFile::FromBytes("[S]\nK=" + ToAnsi(Word)).ReadString("S", "K", {}), Word);
    // A whole 8-bit file that ends in an accented letter: its last byte only looks like the
    // start of a UTF-8 character.
    SetAnsiCodePage(1252);
    EXPECT_EQ(TIniFile::FromBytes("[S]\nK=Caf\xE9").ReadString("S", "K", {}), QString::fromUtf8("Café"));
    // This suite has no fixture, so the page is put back by hand for the tests that follow.
    SetAnsiCodePage(0);
}

TEST(IniFileTest, OverlongLinesAndHugeFilesAreCutShort) {
    QTemporaryDir Dir;
    QByteArray Contents = "[S]\nWord=Grüße\nLong=" + QByteArray(MaxIniLineChars + 10, 'x') + "\nShort=ok\n";
    Contents += "Filler=";
    // The read stops inside a two-byte character; the file still reads as UTF-8.
    Contents += QByteArray(MaxIniFileBytes - 1 - Contents.size(), 'y') + "é\nBeyond=lost\n";
    const TIniFile Ini = TIniFile::Load(WriteFile(Dir, "big.ini", Contents));
    // The overlong line is dropped whole rather than cut, and reading resumes at the next line.
    EXPECT_EQ(Ini.ReadString("S", "Long", "skipped"), "skipped");
    EXPECT_EQ(Ini.ReadString("S", "Short", {}), "ok");
    EXPECT_EQ(Ini.ReadString("S", "Word", {}), QString::fromUtf8("Grüße"));
    EXPECT_EQ(Ini.ReadString("S", "Beyond", "not read"), "not read");
}

TEST(IniFileTest, WritingKeepsEverythingElse) {
    QTemporaryDir Dir;
    struct TCase {
        const char* Name;
        QByteArray Before, After;
    };
    // A replaced key takes the spelling given, while the section header keeps its own spelling and
    // the CRLF endings stay. An added key goes after the section's last key, before its blank
    // line. A new section is preceded by a blank line, and a missing final newline is supplied.
    const TCase Cases[] = {
        {"no file", {}, "[LANGUAGE]\nDefault=2\n"},
        {"key replaced, case kept elsewhere",
         "; settings\r\n[Window]\r\nLeft=10\r\n\r\n[language]\r\n default = 7 \r\nOther=x\r\n",
         "; settings\r\n[Window]\r\nLeft=10\r\n\r\n[language]\r\nDefault=2\r\nOther=x\r\n"},
        {"key added to its section", "[LANGUAGE]\nOther=x\n\n[Z]\nA=1\n",
         "[LANGUAGE]\nOther=x\nDefault=2\n\n[Z]\nA=1\n"},
        {"section added after a last line without ending", "[Z]\nA=1", "[Z]\nA=1\n\n[LANGUAGE]\nDefault=2\n"},
        {"only the first of two keys", "[LANGUAGE]\nDefault=5\nDefault=6\n",
         "[LANGUAGE]\nDefault=2\nDefault=6\n"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const QString Path = Dir.filePath(Case.Name);
        // A default QByteArray is null, unlike an empty one; that marks the no-file case, so no
        // file is written for it.
        if (!Case.Before.isNull()) WriteFile(Dir, Case.Name, Case.Before);
        WriteIniString(Path, "LANGUAGE", "Default", "2");
        EXPECT_EQ(ReadFile(Path), Case.After);
        EXPECT_EQ(TIniFile::Load(Path).ReadString("Language", "Default", {}), "2");
    }
}

TEST(IniFileTest, FailedWriteSaysWhere) {
    const QString Path = "/nonexistent/folder/Clipvane.ini";
    try {
        WriteIniString(Path, "LANGUAGE", "Default", "1");
        FAIL() << "no error";
    } catch (const std::runtime_error& Error) {
        EXPECT_STREQ(Error.what(), "Unable to write to /nonexistent/folder/Clipvane.ini");
    }
}

} // namespace
