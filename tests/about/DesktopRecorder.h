#pragma once
// Stands in for the desktop in every test: addresses handed to QDesktopServices are
// recorded here instead of starting a browser, a mail program or anything else.

#include <QList>
#include <QObject>
#include <QUrl>

class TDesktopRecorder : public QObject {
    Q_OBJECT
public:
    // Takes every scheme a link could name, so that nothing reaches the real desktop.
    void Install();
    QList<QUrl> Requests;

public slots:
    void Open(const QUrl& Url) { Requests += Url; }
};

// The one recorder, installed by the tests' main.
TDesktopRecorder& Desktop();
