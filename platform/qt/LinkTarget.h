#pragma once
// Opening link targets. A language file can set a link's target, so only web and mail
// addresses are ever handed to the desktop.

#include <QString>
#include <QUrl>

#include <functional>

// Whether the desktop may be asked to open Target: only "http:" and "https:" addresses
// with a host, and "mailto:" addresses, are. Anything else (local files, programs, script
// or custom schemes) is never handed on.
bool IsSafeLinkTarget(const QString& Target);

// Asks the desktop to open Target when it is safe; false when it is not safe or the desktop
// could not open it.
bool OpenLinkTarget(const QString& Target);

// Replaces the call that hands a safe address to the desktop (tests); an empty function
// restores QDesktopServices::openUrl.
using TLinkOpener = std::function<bool(const QUrl& Url)>;
void SetLinkOpener(TLinkOpener Opener);
