#include "CodePage.h"

#include <QLocale>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <iconv.h>
#include <string>

namespace {

std::atomic<int> OverrideCodePage{0};

} // namespace

int CodePageOfLocale(const QLocale& Locale) {
    const QLocale::Script Script = Locale.script();
    const bool Cyrillic = Script == QLocale::CyrillicScript;
    const bool Latin = Script == QLocale::LatinScript;
    switch (Locale.language()) {
    case QLocale::Polish:
    case QLocale::Czech:
    case QLocale::Slovak:
    case QLocale::Hungarian:
    case QLocale::Slovenian:
    case QLocale::Croatian:
    case QLocale::Romanian:
    case QLocale::Albanian:
    case QLocale::Turkmen:
        return 1250;
    case QLocale::Bosnian:
        return Cyrillic ? 1251 : 1250;
    case QLocale::Serbian:
        return Latin ? 1250 : 1251;
    case QLocale::Russian:
    case QLocale::Ukrainian:
    case QLocale::Belarusian:
    case QLocale::Bulgarian:
    case QLocale::Macedonian:
    case QLocale::Kazakh:
    case QLocale::Kyrgyz:
    case QLocale::Tatar:
    case QLocale::Tajik:
    case QLocale::Mongolian:
    case QLocale::Bashkir:
        return 1251;
    case QLocale::Greek:
        return 1253;
    case QLocale::Turkish:
        return 1254;
    case QLocale::Azerbaijani:
    case QLocale::Uzbek:
        return Cyrillic ? 1251 : Script == QLocale::ArabicScript ? 1256 : 1254;
    case QLocale::Hebrew:
    case QLocale::Yiddish:
        return 1255;
    case QLocale::Arabic:
    case QLocale::Persian:
    case QLocale::Urdu:
    case QLocale::Pashto:
    case QLocale::Uyghur:
    case QLocale::Sindhi:
        return 1256;
    case QLocale::Lithuanian:
    case QLocale::Latvian:
    case QLocale::Estonian:
        return 1257;
    case QLocale::Vietnamese:
        return 1258;
    case QLocale::Thai:
        return 874;
    case QLocale::Japanese:
        return 932;
    case QLocale::Korean:
        return 949;
    case QLocale::Chinese: {
        if (Script == QLocale::TraditionalHanScript) return 950;
        if (Script == QLocale::SimplifiedHanScript) return 936;
        const QLocale::Territory Place = Locale.territory();
        const bool Traditional =
            Place == QLocale::Taiwan || Place == QLocale::HongKong || Place == QLocale::Macao;
        return Traditional ? 950 : 936;
    }
    default:
        return 1252;
    }
}

namespace {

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

int AnsiCodePage() {
    const int Override = OverrideCodePage.load();
    return Override != 0 ? Override : CodePageOfLocale(QLocale::system());
}

void SetAnsiCodePage(int CodePage) {
    OverrideCodePage.store(CodePage);
}

QByteArray ToAnsi(const QString& Text) {
    if (Text.isEmpty()) return {};
    // UTF-32 input lets an unconvertible character be skipped as one 4-byte unit.
    const QList<uint> Points = Text.toUcs4();
    std::string Input;
    Input.reserve(static_cast<size_t>(Points.size()) * 4);
    for (uint Point : Points)
        for (int Shift = 0; Shift < 32; Shift += 8)
            Input.push_back(static_cast<char>((Point >> Shift) & 0xFF));
    TConverter Converter(IconvName(AnsiCodePage()), "UTF-32LE");
    if (!Converter.Valid()) return Text.toLatin1();
    const std::string Output = Converter.Run(Input.data(), Input.size(), 4, "?");
    return QByteArray(Output.data(), static_cast<qsizetype>(Output.size()));
}

QString FromAnsi(const QByteArray& Bytes) {
    if (Bytes.isEmpty()) return {};
    TConverter Converter("UTF-8", IconvName(AnsiCodePage()));
    if (!Converter.Valid()) return QString::fromLatin1(Bytes);
    const std::string Output = Converter.Run(Bytes.constData(), static_cast<size_t>(Bytes.size()), 1, "?");
    return QString::fromUtf8(Output.data(), static_cast<qsizetype>(Output.size()));
}

bool IsDbcsLeadByte(unsigned char Byte) {
    switch (AnsiCodePage()) {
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
