#pragma once
// Helpers for the About box's tests: an application folder with language files, finding
// the open box, and running a modal box without ever waiting on it.

#include "AboutControls.h"
#include "Application.h"
#include "Language.h"
#include "UnitAbout.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

inline void Settle() {
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

// The visible About box, if one is open.
inline TFrmAbout* OpenAboutBox() {
    for (QWidget* Window : QApplication::topLevelWidgets()) {
        auto* Box = qobject_cast<TFrmAbout*>(Window);
        if (Box != nullptr && Box->isVisible()) return Box;
    }
    return nullptr;
}

template <class T> int LivingWidgetsOf() {
    int Count = 0;
    for (QWidget* Widget : QApplication::allWidgets()) {
        if (qobject_cast<T*>(Widget) != nullptr) ++Count;
    }
    return Count;
}

// Closes any About box still open after a few seconds, so a failing test never hangs.
class TModalGuard {
public:
    TModalGuard() {
        Timer.setSingleShot(true);
        QObject::connect(&Timer, &QTimer::timeout, [] {
            if (TFrmAbout* Box = OpenAboutBox()) {
                ADD_FAILURE() << "the About box was still open; closed by the guard";
                Box->Close();
            }
        });
        Timer.start(5000);
    }

private:
    QTimer Timer;
};

// Runs While once the box's modal loop runs, then presses OK if the box is still open.
inline void WhileModal(std::function<void(TFrmAbout& Box)> While) {
    QTimer::singleShot(0, [While] {
        TFrmAbout* Box = OpenAboutBox();
        if (Box == nullptr) {
            ADD_FAILURE() << "no About box is open";
            return;
        }
        While(*Box);
        if (Box->isVisible()) Box->BtnOk->click();
    });
}

// An application folder of our own with language files in it; AppPath and LangIndex are
// given back afterwards.
class TAppFolderTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Folder.isValid());
        SavedAppPath = AppPath;
        SavedLangIndex = LangIndex;
        AppPath = Folder.path() + QStringLiteral("/");
        ASSERT_TRUE(QDir(Folder.path()).mkpath(QStringLiteral("Languages")));
    }
    void TearDown() override {
        AppPath = SavedAppPath;
        LangIndex = SavedLangIndex;
    }

    void WriteLanguageFile(const QString& Name, const QByteArray& Text) {
        QFile File(AppPath + QStringLiteral("Languages/") + Name);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        ASSERT_EQ(File.write(Text), Text.size());
    }

private:
    QTemporaryDir Folder;
    QString SavedAppPath;
    uint8_t SavedLangIndex = 0;
};
