// Making a language current on the main window, and its language menu.
#include "Language.h"

#include "Application.h"
#include "Components.h"

#include <QApplication>
#include <QMenu>
#include <QVariant>
#include <QWidget>

#include <array>

namespace {

// The menu items in language-index order: the item at position N stands for index N, for N from 0
// to 4.
const std::array<const char*, 5> MenuItemNames{"PM_English", "PM_Spanish", "PM_German", "PM_Italian",
                                               "PM_French"};

// A component that FindComponent does not find is passed over without notice.
void SetProperty(QObject* Window, const char* Component, const char* Property, const QVariant& Value) {
    if (QObject* Object = FindComponent(Window, QLatin1String(Component)))
        Object->setProperty(Property, Value);
}

void FixUnknownProperty(QObject* Window, const char* Component, const char* Property,
                        const TMessages& Messages) {
    if (QObject* Object = FindComponent(Window, QLatin1String(Component)))
        Object->setProperty(Property, FixUnknownText(Object->property(Property).toString(), Messages));
}

void SetApplicationTitle(const QString& Title) {
    // An application object with a "Title" property takes the title there; otherwise Qt's display
    // name is set.
    if (qApp != nullptr && qApp->metaObject()->indexOfProperty("Title") >= 0)
        qApp->setProperty("Title", Title);
    else
        QApplication::setApplicationDisplayName(Title);
}

} // namespace

// An empty text, or one that starts with a digit (a shown time such as "0:12"), is returned
// unchanged. Any other text becomes the current Ms_Unknow.
QString FixUnknownText(const QString& Text, const TMessages& Messages) {
    if (Text.isEmpty() || (Text.front() >= u'0' && Text.front() <= u'9')) return Text;
    return Messages.Ms_Unknow;
}

void SetLanguage(QWidget* Window, TMessages& Messages, uint8_t Index) {
    LangIndex = Index;
    // Set before the language file is applied, so the file may still change them.
    SetProperty(Window, "Label11", "Caption", QStringLiteral("Clipvane version " CLIPVANE_VERSION));
    SetApplicationTitle(QStringLiteral("Clipvane"));

    // Indexes 5 to 7 have no menu item, so English is checked for them. For example, index 6 gives
    // Marked 0.
    const size_t Marked = Index >= 1 && Index <= 4 ? Index : 0;
    for (size_t Item = 0; Item < MenuItemNames.size(); ++Item)
        SetProperty(Window, MenuItemNames[Item], "Checked", Item == Marked);

    LoadToolkitTranslation(Index);
    const QString Path = AppPath + LanguageFileName();
    // Messages must hold the new language before the fix-ups below, which read Ms_Unknow from
    // them.
    LoadMessages(Path, Messages);
    ApplyLanguageFile(Window, Path);

    // A shown time stays; a placeholder follows the new language.
    FixUnknownProperty(Window, "ImageStart", "Hint", Messages);
    FixUnknownProperty(Window, "ImageEnd", "Hint", Messages);
    FixUnknownProperty(Window, "Label1", "Caption", Messages);
    FixUnknownProperty(Window, "Label2", "Caption", Messages);
    FixUnknownProperty(Window, "Label26", "Caption", Messages);
}

void Label28Click(QWidget* Window) {
    auto* Label = qobject_cast<QWidget*>(FindComponent(Window, QStringLiteral("Label28")));
    auto* Menu = qobject_cast<QMenu*>(FindComponent(Window, QStringLiteral("PopupMenuView")));
    if (Label == nullptr || Menu == nullptr) return;
    // The menu opens at the label's bottom-left corner, mapped to screen coordinates.
    Menu->popup(Label->mapToGlobal(QPoint(0, Label->height())));
}

void PM_EnglishClick(QWidget* Window, TMessages& Messages, QObject* Sender) {
    if (Sender == nullptr) return;
    bool Ok = false;
    const int Tag = Sender->property("Tag").toInt(&Ok);
    // An unreadable tag, a tag outside 0 to 7, or the language already current changes nothing.
    // Clicking the checked item therefore reloads nothing.
    if (!Ok || Tag < 0 || Tag > 7 || Tag == LangIndex) return;
    SetLanguage(Window, Messages, static_cast<uint8_t>(Tag));
}
