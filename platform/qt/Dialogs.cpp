#include "Dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QWidget>

namespace {

TDialogSeam* CurrentSeam = nullptr;

QWidget* ActiveWindowOrNull() {
    return QApplication::activeWindow();
}

// A pattern in every letter case the platform's file names may use: "*.mp3" gives
// "*.mp3" and "*.MP3".
QStringList CaseVariants(const QString& Pattern) {
    QStringList Variants{Pattern};
    const QString Lower = Pattern.toLower();
    const QString Upper = Pattern.toUpper();
    if (!Variants.contains(Lower)) Variants += Lower;
    if (!Variants.contains(Upper)) Variants += Upper;
    return Variants;
}

// Asks whether FileName may be replaced, with a real box, in the toolkit's own words (and
// so in its translation).
bool AskReplace(QWidget* Parent, const QString& Title, const QString& FileName) {
    QMessageBox Box(
        QMessageBox::Warning, Title,
        QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
            .arg(QDir::toNativeSeparators(FileName)),
        QMessageBox::Yes | QMessageBox::No, Parent);
    Box.setTextFormat(Qt::PlainText);
    Box.setDefaultButton(QMessageBox::No);
    return Box.exec() == QMessageBox::Yes;
}

// The entry shows the patterns as written; the files are matched in every letter case, so
// "*.mp3" also shows "UP.MP3". Entries without patterns were left out of the list, so the
// entry Index is the Index-th description that has patterns.
void MatchAnyCase(QFileDialog& Dialog, const QString& Filter, int Index) {
    const QStringList Parts = Filter.split(QLatin1Char('|'));
    int Entry = -1;
    int PatternsAt = -1;
    for (int I = 0; I + 1 < Parts.size() && Entry < Index; I += 2) {
        if (Parts.at(I + 1).trimmed().isEmpty()) continue;
        ++Entry;
        PatternsAt = I + 1;
    }
    if (Entry != Index || PatternsAt < 0) return;
    QStringList Patterns;
    for (const QString& Pattern : Parts.at(PatternsAt).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        for (const QString& Variant : CaseVariants(Pattern.trimmed()))
            if (!Variant.isEmpty() && !Patterns.contains(Variant)) Patterns += Variant;
    if (auto* Model = Dialog.findChild<QFileSystemModel*>()) Model->setNameFilters(Patterns);
}

} // namespace

void PrepareFileDialog(QFileDialog& Dialog, const TFileDialogBase& Base) {
    Dialog.setWindowTitle(Base.Title());
    // Qt's own dialog: the same filters, letter cases and questions on every desktop.
    Dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    const QStringList Filters = NameFiltersOf(Base.Filter());
    if (!Filters.isEmpty()) {
        Dialog.setNameFilters(Filters);
        const int Index = qBound(1, Base.FilterIndex(), static_cast<int>(Filters.size())) - 1;
        Dialog.selectNameFilter(Filters.at(Index));
        MatchAnyCase(Dialog, Base.Filter(), Index);
        // The dialog sets the entry's own patterns when the user picks an entry.
        const QString Filter = Base.Filter();
        QObject::connect(
            &Dialog, &QFileDialog::filterSelected, &Dialog, [&Dialog, Filter](const QString& Chosen) {
                MatchAnyCase(Dialog, Filter, static_cast<int>(NameFiltersOf(Filter).indexOf(Chosen)));
            });
    }
    QString StartDir = Base.InitialDir();
    if (!Base.FileName().isEmpty()) {
        const QFileInfo Info(Base.FileName());
        if (StartDir.isEmpty()) StartDir = Info.absolutePath();
        Dialog.selectFile(Info.fileName());
    }
    if (!StartDir.isEmpty()) Dialog.setDirectory(StartDir);
}

TDialogSeam::~TDialogSeam() = default;

bool TDialogSeam::ConfirmReplace(const QString&) {
    return true;
}

void SetDialogSeam(TDialogSeam* Seam) {
    CurrentSeam = Seam;
}

TDialogSeam* DialogSeam() {
    return CurrentSeam;
}

void ShowMessageBox(const QString& Caption, const QString& Text, TMsgIcon Icon) {
    if (CurrentSeam != nullptr) {
        CurrentSeam->MessageBox(Caption, Text, Icon);
        return;
    }
    // An empty caption would be replaced by the program's name on the title bar; a blank
    // keeps it empty.
    const QString Title = Caption.isEmpty() ? QStringLiteral(" ") : Caption;
    QMessageBox Box(Icon == TMsgIcon::Error ? QMessageBox::Critical : QMessageBox::Information, Title, Text,
                    QMessageBox::Ok, ActiveWindowOrNull());
    Box.setTextFormat(Qt::PlainText);
    Box.exec();
}

QStringList NameFiltersOf(const QString& Filter) {
    QStringList Result;
    const QStringList Parts = Filter.split(QLatin1Char('|'));
    for (int I = 0; I + 1 < Parts.size(); I += 2) {
        const QString Description = Parts.at(I).trimmed();
        QStringList Patterns;
        for (const QString& Pattern : Parts.at(I + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (!Pattern.trimmed().isEmpty() && !Patterns.contains(Pattern.trimmed()))
                Patterns += Pattern.trimmed();
        }
        if (Patterns.isEmpty()) continue;
        // Qt reads the patterns from the last parenthesised group of the entry: a description
        // that already ends in its patterns ("MP3(*.mp3)") is the whole entry.
        const QString Group = QLatin1Char('(') + Patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
        if (Description.endsWith(Group))
            Result += Description;
        else
            Result += QStringLiteral("%1 %2").arg(Description, Group);
    }
    return Result;
}

QString WithDefaultExt(const QString& FileName, const QString& DefaultExt) {
    QString Ext = DefaultExt.trimmed();
    while (Ext.startsWith(QLatin1Char('.')))
        Ext.remove(0, 1);
    if (Ext.isEmpty() || FileName.isEmpty()) return FileName;
    const QString Name = FileName.mid(FileName.lastIndexOf(QLatin1Char('/')) + 1);
    if (Name.isEmpty()) return FileName; // a folder
    if (Name.endsWith(QLatin1Char('.'))) return FileName + Ext;
    const int Dot = Name.lastIndexOf(QLatin1Char('.'));
    // A leading dot marks a hidden file, not an extension.
    if (Dot > 0) return FileName;
    return FileName + QLatin1Char('.') + Ext;
}

TFileDialogBase::TFileDialogBase(QObject* Parent) : QObject(Parent) {}

QWidget* TFileDialogBase::ParentWindow() const {
    for (QObject* Object = parent(); Object != nullptr; Object = Object->parent()) {
        if (auto* Widget = qobject_cast<QWidget*>(Object)) return Widget->window();
    }
    return ActiveWindowOrNull();
}

TOpenDialog::TOpenDialog(QObject* Parent) : TFileDialogBase(Parent) {}

bool TOpenDialog::Execute() {
    if (CurrentSeam != nullptr) return CurrentSeam->ExecuteOpen(*this);
    QFileDialog Dialog(ParentWindow());
    PrepareFileDialog(Dialog, *this);
    Dialog.setAcceptMode(QFileDialog::AcceptOpen);
    Dialog.setFileMode(QFileDialog::ExistingFile);
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty()) return false;
    SetFileName(QFileInfo(Dialog.selectedFiles().constFirst()).absoluteFilePath());
    return true;
}

TSaveDialog::TSaveDialog(QObject* Parent) : TFileDialogBase(Parent) {}

bool TSaveDialog::Execute() {
    for (;;) {
        QString Chosen;
        if (CurrentSeam != nullptr) {
            if (!CurrentSeam->ExecuteSave(*this)) return false;
            Chosen = FileName();
        } else {
            QFileDialog Dialog(ParentWindow());
            PrepareFileDialog(Dialog, *this);
            Dialog.setAcceptMode(QFileDialog::AcceptSave);
            Dialog.setFileMode(QFileDialog::AnyFile);
            // The question comes below, after the default extension is added.
            Dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
            if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty()) return false;
            Chosen = QFileInfo(Dialog.selectedFiles().constFirst()).absoluteFilePath();
        }
        const QString Name = WithDefaultExt(Chosen, DefaultExt());
        SetFileName(Name);
        if (!QFileInfo::exists(Name)) return true;
        if (CurrentSeam != nullptr) return CurrentSeam->ConfirmReplace(Name);
        if (AskReplace(ParentWindow(), Title(), Name)) return true;
        // Not replaced: back to the dialog, as the user expects.
    }
}
