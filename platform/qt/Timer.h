#pragma once
// A timer on the user-interface thread; switching it on starts a fresh interval.

#include <QObject>
#include <QTimer>

class TTimer : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(int Interval READ Interval WRITE SetInterval)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)

public:
    explicit TTimer(QObject* Parent = nullptr);

    bool Enabled() const { return FEnabled; }
    // Off at creation. Switching it on (from off) starts a fresh interval.
    void SetEnabled(bool Value);
    // In milliseconds (1000 by default); a new interval restarts a running timer. 0 stops
    // the ticks while the timer stays on.
    int Interval() const { return FInterval; }
    void SetInterval(int Value);
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }
    // Whether a tick is pending (on, with an interval above 0).
    bool IsActive() const { return FTimer.isActive(); }
    // Milliseconds to the next tick, -1 when none is pending.
    int RemainingMs() const { return FTimer.remainingTime(); }

signals:
    void Timer();

private:
    void Update();
    QTimer FTimer;
    bool FEnabled = false;
    int FInterval = 1000;
    int FTag = 0;
};
