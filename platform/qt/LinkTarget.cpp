/*
 * Checks a link target against a short list of schemes, then hands the parsed address to a
 * replaceable opener, falling back to QDesktopServices::openUrl when none is set.
 */
#include "LinkTarget.h"

#include <QDesktopServices>

namespace {

TLinkOpener& LinkOpener() {
    static TLinkOpener Opener;
    return Opener;
}

} // namespace

bool IsSafeLinkTarget(const QString& Target) {
    const QUrl Url(Target.trimmed(), QUrl::StrictMode);
    if (!Url.isValid()) return false;
    const QString Scheme = Url.scheme(); // QUrl gives schemes in small letters
    if (Scheme == QLatin1String("http") || Scheme == QLatin1String("https")) return !Url.host().isEmpty();
    // A mailto address needs a recipient in its path and no host part.
    if (Scheme == QLatin1String("mailto")) return !Url.path().isEmpty() && Url.host().isEmpty();
    return false;
}

bool OpenLinkTarget(const QString& Target) {
    if (!IsSafeLinkTarget(Target)) return false;
    const QUrl Url(Target.trimmed(), QUrl::StrictMode);
    if (LinkOpener()) return LinkOpener()(Url);
    return QDesktopServices::openUrl(Url);
}

void SetLinkOpener(TLinkOpener Opener) {
    LinkOpener() = std::move(Opener);
}
