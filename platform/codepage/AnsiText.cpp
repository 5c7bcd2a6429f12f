#include "AnsiText.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iconv.h>

namespace {

// A language with its code page, and the code page it takes in another script.
struct TLanguageCodePage {
    std::string_view Language;
    int CodePage;
    std::string_view OtherScript; // empty: the code page holds for every script
    int OtherCodePage;
};

// By two- or three-letter code. Serbian is written in Cyrillic unless Latin is named;
// Bosnian, Azerbaijani and Uzbek in Latin unless another script is named.
constexpr TLanguageCodePage LanguageCodePages[] = {
    {"pl", 1250, {}, 0},        {"cs", 1250, {}, 0},        {"sk", 1250, {}, 0},        {"hu", 1250, {}, 0},
    {"sl", 1250, {}, 0},        {"hr", 1250, {}, 0},        {"ro", 1250, {}, 0},        {"sq", 1250, {}, 0},
    {"tk", 1250, {}, 0},        {"bs", 1250, "Cyrl", 1251}, {"sr", 1251, "Latn", 1250}, {"ru", 1251, {}, 0},
    {"uk", 1251, {}, 0},        {"be", 1251, {}, 0},        {"bg", 1251, {}, 0},        {"mk", 1251, {}, 0},
    {"kk", 1251, {}, 0},        {"ky", 1251, {}, 0},        {"tt", 1251, {}, 0},        {"tg", 1251, {}, 0},
    {"mn", 1251, {}, 0},        {"ba", 1251, {}, 0},        {"el", 1253, {}, 0},        {"tr", 1254, {}, 0},
    {"az", 1254, "Cyrl", 1251}, {"uz", 1254, "Cyrl", 1251}, {"he", 1255, {}, 0},        {"yi", 1255, {}, 0},
    {"ar", 1256, {}, 0},        {"fa", 1256, {}, 0},        {"ur", 1256, {}, 0},        {"ps", 1256, {}, 0},
    {"ug", 1256, {}, 0},        {"sd", 1256, {}, 0},        {"lt", 1257, {}, 0},        {"lv", 1257, {}, 0},
    {"et", 1257, {}, 0},        {"vi", 1258, {}, 0},        {"th", 874, {}, 0},         {"ja", 932, {}, 0},
    {"ko", 949, {}, 0},
};

// One conversion through iconv. Input that the target cannot hold, or that the source
// does not define, becomes Replacement and is skipped StepBytes at a time.
class TConverter {
public:
    TConverter(const std::string& To, const std::string& From)
        : Handle(iconv_open(To.c_str(), From.c_str())) {}
    ~TConverter() {
        if (Valid()) iconv_close(Handle);
    }
    TConverter(const TConverter&) = delete;
    TConverter& operator=(const TConverter&) = delete;

    bool Valid() const { return Handle != reinterpret_cast<iconv_t>(-1); }

    std::string Run(const char* Input, size_t InputBytes, size_t StepBytes, const std::string& Replacement) {
        std::string Output;
        char Buffer[1024];
        char* In = const_cast<char*>(Input);
        size_t InLeft = InputBytes;
        while (InLeft > 0) {
            char* Out = Buffer;
            size_t OutLeft = sizeof Buffer;
            const size_t Result = iconv(Handle, &In, &InLeft, &Out, &OutLeft);
            const int Error = errno;
            Output.append(Buffer, static_cast<size_t>(Out - Buffer));
            if (Result != static_cast<size_t>(-1) || Error == E2BIG) continue;
            // EILSEQ: a sequence the other side cannot hold; anything else (EINVAL: an
            // incomplete sequence at the end) ends the input.
            Output += Replacement;
            const size_t Skip = Error == EILSEQ ? std::min(StepBytes, InLeft) : InLeft;
            In += Skip;
            InLeft -= Skip;
        }
        // Emit whatever a stateful code page (1258 combines accents) still holds.
        char* Out = Buffer;
        size_t OutLeft = sizeof Buffer;
        iconv(Handle, nullptr, nullptr, &Out, &OutLeft);
        Output.append(Buffer, static_cast<size_t>(Out - Buffer));
        return Output;
    }

private:
    iconv_t Handle;
};

std::string IconvName(int CodePage) {
    return "CP" + std::to_string(CodePage);
}

} // namespace

int CodePageOfLanguage(std::string_view Language, std::string_view Script, std::string_view Territory) {
    if (Language == "zh") {
        if (Script == "Hant") return 950;
        if (Script == "Hans") return 936;
        const bool Traditional = Territory == "TW" || Territory == "HK" || Territory == "MO";
        return Traditional ? 950 : 936;
    }
    // Scripts that override a language's usual code page.
    if (Language == "az" || Language == "uz")
        if (Script == "Arab") return 1256;
    for (const TLanguageCodePage& Entry : LanguageCodePages) {
        if (Entry.Language != Language) continue;
        if (!Entry.OtherScript.empty() && Script == Entry.OtherScript) return Entry.OtherCodePage;
        return Entry.CodePage;
    }
    return 1252;
}

int CodePageOfLocaleName(std::string_view LocaleName) {
    // language[_territory][.codeset][@modifier]. The modifier is passed over, as Qt
    // passes it over for the window ("sr_RS@latin" counts as Serbian in Cyrillic).
    LocaleName = LocaleName.substr(0, LocaleName.find_first_of(".@"));
    // Then the parts after the language: a four-letter script ("sr_Latn_RS"), a territory.
    std::string_view Parts[3];
    size_t Count = 0;
    while (Count < 3) {
        const size_t Bar = LocaleName.find_first_of("_-");
        Parts[Count++] = LocaleName.substr(0, Bar);
        if (Bar == std::string_view::npos) break;
        LocaleName = LocaleName.substr(Bar + 1);
    }
    std::string_view Script;
    std::string_view Territory;
    for (size_t Index = 1; Index < Count; ++Index)
        (Parts[Index].size() == 4 ? Script : Territory) = Parts[Index];
    return CodePageOfLanguage(Parts[0], Script, Territory);
}

int CodePageOfEnvironment() {
    for (const char* Name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* Value = std::getenv(Name);
        if (Value && *Value) return CodePageOfLocaleName(Value);
    }
    return 1252;
}

std::string EncodeAnsi(int CodePage, std::u32string_view Text) {
    if (Text.empty()) return {};
    // UTF-32 input lets an unconvertible character be skipped as one 4-byte unit.
    std::string Input;
    Input.reserve(Text.size() * 4);
    for (const char32_t Point : Text)
        for (int Shift = 0; Shift < 32; Shift += 8)
            Input.push_back(static_cast<char>((static_cast<uint32_t>(Point) >> Shift) & 0xFF));
    TConverter Converter(IconvName(CodePage), "UTF-32LE");
    if (!Converter.Valid()) {
        std::string Latin1;
        for (const char32_t Point : Text)
            Latin1.push_back(Point < 0x100 ? static_cast<char>(Point) : '?');
        return Latin1;
    }
    return Converter.Run(Input.data(), Input.size(), 4, "?");
}

std::string DecodeAnsi(int CodePage, std::string_view Bytes) {
    if (Bytes.empty()) return {};
    TConverter Converter("UTF-8", IconvName(CodePage));
    if (!Converter.Valid()) {
        std::string Utf8;
        for (const char Byte : Bytes) {
            const auto Point = static_cast<unsigned char>(Byte);
            if (Point < 0x80) {
                Utf8.push_back(Byte);
            } else {
                Utf8.push_back(static_cast<char>(0xC0 | (Point >> 6)));
                Utf8.push_back(static_cast<char>(0x80 | (Point & 0x3F)));
            }
        }
        return Utf8;
    }
    return Converter.Run(Bytes.data(), Bytes.size(), 1, "?");
}

bool IsDbcsLeadByteOf(int CodePage, unsigned char Byte) {
    switch (CodePage) {
    case 932:
        return (Byte >= 0x81 && Byte <= 0x9F) || (Byte >= 0xE0 && Byte <= 0xFC);
    case 936:
    case 949:
    case 950:
        return Byte >= 0x81 && Byte <= 0xFE;
    default:
        return false;
    }
}

std::u32string DecodeUtf8(std::string_view Text) {
    std::u32string Points;
    size_t Index = 0;
    while (Index < Text.size()) {
        const auto Lead = static_cast<unsigned char>(Text[Index]);
        int Length = 0;
        char32_t Point = 0;
        char32_t Least = 0;
        if (Lead < 0x80) {
            Length = 1;
            Point = Lead;
        } else if ((Lead & 0xE0) == 0xC0) {
            Length = 2;
            Point = Lead & 0x1F;
            Least = 0x80;
        } else if ((Lead & 0xF0) == 0xE0) {
            Length = 3;
            Point = Lead & 0x0F;
            Least = 0x800;
        } else if ((Lead & 0xF8) == 0xF0) {
            Length = 4;
            Point = Lead & 0x07;
            Least = 0x10000;
        }
        bool Good = Length > 0 && Index + static_cast<size_t>(Length) <= Text.size();
        for (int Step = 1; Good && Step < Length; ++Step) {
            const auto Next = static_cast<unsigned char>(Text[Index + static_cast<size_t>(Step)]);
            Good = (Next & 0xC0) == 0x80;
            Point = (Point << 6) | (Next & 0x3F);
        }
        Good = Good && Point >= Least && Point <= 0x10FFFF && !(Point >= 0xD800 && Point <= 0xDFFF);
        Points.push_back(Good ? Point : U'\uFFFD');
        Index += Good ? static_cast<size_t>(Length) : 1;
    }
    return Points;
}
