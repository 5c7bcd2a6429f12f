/*
 * Looks up objects by name and writable properties by name, both ignoring letter case. FindIn
 * checks an object's direct children before recursing into each child in turn, so a direct child
 * beats any deeper namesake. A property counts only when its name starts with A to Z and it is
 * writable. Its kind comes from its declared type.
 */
#include "Components.h"

#include <QMetaObject>
#include <QStringList>

namespace {

bool IsPublishedName(const char* Name) {
    return Name != nullptr && Name[0] >= 'A' && Name[0] <= 'Z';
}

QObject* FindIn(const QObject* Parent, const QString& Name) {
    // The first matching child in children() order wins among duplicates.
    for (QObject* Child : Parent->children()) {
        if (Child->objectName().compare(Name, Qt::CaseInsensitive) == 0) return Child;
    }
    for (QObject* Child : Parent->children()) {
        if (QObject* Found = FindIn(Child, Name)) return Found;
    }
    return nullptr;
}

} // namespace

QObject* FindComponent(const QObject* Window, const QString& Name) {
    if (Window == nullptr || Name.isEmpty()) return nullptr;
    return FindIn(Window, Name);
}

TPropKind PropertyKind(const QMetaProperty& Property) {
    switch (Property.metaType().id()) {
    case QMetaType::Int:
        return TPropKind::Integer;
    case QMetaType::QString:
        return TPropKind::Text;
    case QMetaType::QStringList:
        return TPropKind::Lines;
    default:
        return TPropKind::Other;
    }
}

TPropKind FindPublishedProperty(const QObject* Object, const QString& Name, QMetaProperty* Property) {
    if (Object == nullptr || Name.isEmpty()) return TPropKind::None;
    const QMetaObject* Meta = Object->metaObject();
    for (int I = 0; I < Meta->propertyCount(); ++I) {
        const QMetaProperty P = Meta->property(I);
        // A property whose name matches but is lower-case or read-only is skipped, never reported.
        if (!IsPublishedName(P.name()) || !P.isWritable()) continue;
        if (Name.compare(QLatin1String(P.name()), Qt::CaseInsensitive) != 0) continue;
        // Property is optional; with nullptr only the kind is returned.
        if (Property != nullptr) *Property = P;
        return PropertyKind(P);
    }
    return TPropKind::None;
}
