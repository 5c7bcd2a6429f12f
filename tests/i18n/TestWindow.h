#pragma once
// A small window of named components with published properties of every kind the
// language files deal with, and helpers for files in a temporary folder.

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

class TTestControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(double Ratio MEMBER Ratio)

public:
    explicit TTestControl(const QString& Name, QWidget* Parent = nullptr) : QWidget(Parent) {
        setObjectName(Name);
    }
    QString Caption() const { return CaptionText; }
    void SetCaption(const QString& Text) { CaptionText = Text; }
    QString Hint() const { return HintText; }
    void SetHint(const QString& Text) { HintText = Text; }
    int Left() const { return LeftPx; }
    void SetLeft(int Px) { LeftPx = Px; }
    QStringList Items() const { return ItemList; }
    void SetItems(const QStringList& Lines) { ItemList = Lines; }

    double Ratio = 1.5;

private:
    QString CaptionText, HintText;
    int LeftPx = 0;
    QStringList ItemList;
};

// Writes Contents as the file Name inside Dir and gives its full path.
inline QString WriteFile(const QTemporaryDir& Dir, const QString& Name, const QByteArray& Contents) {
    const QString Path = Dir.filePath(Name);
    QDir().mkpath(QFileInfo(Path).path());
    QFile File(Path);
    if (File.open(QIODevice::WriteOnly)) File.write(Contents);
    return Path;
}

inline QByteArray ReadFile(const QString& Path) {
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}
