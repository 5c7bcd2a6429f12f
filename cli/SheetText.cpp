/*
 * Turns the bytes of a sheet or label file into lines of UTF-8. SheetLines refuses UTF-16 and
 * drops a UTF-8 byte-order mark. It keeps text that IsUtf8 accepts and otherwise decodes it from
 * the code page, then splits it at CR, LF and CR LF. ReadSheetFile loads the whole file first and
 * stops once it passes 16 MiB.
 */
#include "SheetText.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "AnsiText.h"

namespace {

bool IsUtf8(std::string_view Text) {
    size_t Index = 0;
    while (Index < Text.size()) {
        const unsigned char Lead = static_cast<unsigned char>(Text[Index]);
        size_t Length = 0;
        uint32_t Code = 0;
        if (Lead < 0x80) {
            ++Index;
            continue;
        }
        // Leads C0 and C1 could only start overlong two-byte forms, so two-byte sequences start at
        // C2. Above F4 a lead could only begin code points past U+10FFFF.
        if (Lead >= 0xC2 && Lead <= 0xDF) {
            Length = 2;
            Code = Lead & 0x1F;
        } else if (Lead >= 0xE0 && Lead <= 0xEF) {
            Length = 3;
            Code = Lead & 0x0F;
        } else if (Lead >= 0xF0 && Lead <= 0xF4) {
            Length = 4;
            Code = Lead & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused.
        if (Index + Length > Text.size()) return false;
        for (size_t Next = 1; Next < Length; ++Next) {
            const unsigned char Byte = static_cast<unsigned char>(Text[Index + Next]);
            if ((Byte & 0xC0) != 0x80) return false;
            Code = Code << 6 | (Byte & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are no UTF-8.
        if ((Length == 3 && Code < 0x800) || (Length == 4 && (Code < 0x10000 || Code > 0x10FFFF)) ||
            (Code >= 0xD800 && Code <= 0xDFFF))
            return false;
        Index += Length;
    }
    return true;
}

} // namespace

std::optional<std::vector<std::string>> SheetLines(std::string_view Bytes, int CodePage) {
    // A zero byte is taken as UTF-16, where each ASCII character carries one. The UTF-16 marks are
    // tested before the UTF-8 mark.
    if (Bytes.starts_with("\xFF\xFE") || Bytes.starts_with("\xFE\xFF") ||
        Bytes.find('\0') != std::string_view::npos)
        return std::nullopt;
    if (Bytes.starts_with("\xEF\xBB\xBF")) Bytes.remove_prefix(3);
    const std::string Text = IsUtf8(Bytes) ? std::string(Bytes) : DecodeAnsi(CodePage, Bytes);
    std::vector<std::string> Lines;
    std::string Line;
    for (size_t Index = 0; Index < Text.size(); ++Index) {
        const char Character = Text[Index];
        if (Character == '\r' || Character == '\n') {
            Lines.push_back(std::move(Line));
            Line.clear();
            // CR LF counts as one line end, so "a\r\nb" gives "a" and "b" with no empty line
            // between them.
            if (Character == '\r' && Index + 1 < Text.size() && Text[Index + 1] == '\n') ++Index;
        } else {
            Line += Character;
        }
    }
    // A final line end adds no empty line, but empty lines in the middle are kept.
    if (!Line.empty()) Lines.push_back(std::move(Line));
    return Lines;
}

std::optional<std::string> ReadSheetFile(const std::string& FileName, int& Error) {
    Error = 0;
    const std::unique_ptr<FILE, int (*)(FILE*)> File(std::fopen(FileName.c_str(), "rb"), &std::fclose);
    if (!File) {
        Error = errno;
        return std::nullopt;
    }
    std::string Bytes;
    char Buffer[65536];
    size_t Got = 0;
    while ((Got = std::fread(Buffer, 1, sizeof Buffer, File.get())) > 0) {
        Bytes.append(Buffer, Got);
        // A sheet is a few kilobytes; anything this large is not one.
        if (Bytes.size() > 16 * 1024 * 1024) {
            Error = EFBIG;
            return std::nullopt;
        }
    }
    if (std::ferror(File.get())) {
        Error = errno;
        return std::nullopt;
    }
    return Bytes;
}
