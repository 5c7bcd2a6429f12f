#include "Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace {

// The toolkit's own catalogue names per language index; English needs none.
const char* ToolkitLanguageCode(uint8_t Index) {
    switch (Index) {
    case 1:
        return "es";
    case 2:
        return "de";
    case 3:
        return "it";
    case 4:
        return "fr";
    default:
        return nullptr;
    }
}

QPointer<QTranslator> Installed;

} // namespace

bool LoadToolkitTranslation(uint8_t Index, const QString& Folder) {
    QCoreApplication* App = QCoreApplication::instance();
    if (App == nullptr) return false;
    if (Installed) {
        QCoreApplication::removeTranslator(Installed);
        delete Installed.data();
    }
    const char* Code = ToolkitLanguageCode(Index);
    if (Code == nullptr) return false;
    const QString Dir = Folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : Folder;
    auto* Translator = new QTranslator(App);
    // The base module's catalogue holds the texts of the file dialogs and the message boxes.
    if (!Translator->load(QStringLiteral("qtbase_") + QLatin1String(Code), Dir)) {
        delete Translator;
        return false;
    }
    QCoreApplication::installTranslator(Translator);
    Installed = Translator;
    return true;
}
