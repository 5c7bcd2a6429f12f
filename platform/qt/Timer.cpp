/*
 * Wraps a coarse QTimer whose running state follows Enabled and Interval: each real change stops
 * it and restarts it only when it is enabled with an interval above 0.
 */
#include "Timer.h"

TTimer::TTimer(QObject* Parent) : QObject(Parent) {
    FTimer.setTimerType(Qt::CoarseTimer);
    connect(&FTimer, &QTimer::timeout, this, &TTimer::Timer);
}

void TTimer::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    Update();
}

void TTimer::SetInterval(int Value) {
    if (Value == FInterval) return;
    FInterval = Value;
    Update();
}

void TTimer::Update() {
    FTimer.stop();
    if (FEnabled && FInterval > 0) FTimer.start(FInterval);
}
