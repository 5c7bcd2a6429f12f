/*
 * Fixed answers to the language interface: none of these functions reads or writes a file, menu or
 * window, each text comes back unchanged, LangIndex starts at 7 (none chosen) and SetLanguage
 * alone changes it, and the language file is always the English one.
 */
#include "Language.h"

#include <QObject>
#include <QWidget>

uint8_t LangIndex = 7;

QString LanguageFileName() {
    return QStringLiteral("Languages/English.isl");
}
void LoadMessages(const QString&, TMessages& Messages) {
    Messages = TMessages{};
}
void ApplyLanguageFile(QObject*, const QString&) {}
void SetPropertyByName(QObject*, const QString&, const QString&) {}
void SplitText(const QString& Text, const QString&, QStringList& List) {
    List = QStringList{Text};
}
QString ExpandLineBreaks(const QString& Text) {
    return Text;
}
void ReadSettings() {}
void WriteSettings() {}
uint8_t DetectSystemLanguage() {
    return 7;
}
QString GetLocaleText() {
    return {};
}
void SetLocaleTextProvider(std::function<QString()>) {}
QString FixUnknownText(const QString& Text, const TMessages&) {
    return Text;
}
void SetLanguage(QWidget*, TMessages&, uint8_t Index) {
    LangIndex = Index;
}
void Label28Click(QWidget*) {}
void PM_EnglishClick(QWidget*, TMessages&, QObject*) {}
