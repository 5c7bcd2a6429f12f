#pragma once
// Windows and components by name, and their published properties by name and kind.
//
// A component is any object a window owns (a descendant QObject) whose objectName is
// its designed name; names match without regard to letter case. A published property
// is a Qt property whose name begins with a capital letter (Caption, Hint, Left, ...):
// Qt's own properties are all lower-case and so never reachable from a language file.

#include <QMetaProperty>
#include <QObject>
#include <QString>

class QWidget;

enum class TPropKind { None, Integer, Text, Lines, Other };

// The component of that name among those the window owns, or nullptr. The window
// itself is not one of its components.
QObject* FindComponent(const QObject* Window, const QString& Name);

// Looks up a published property without regard to case. Returns its kind (None when
// the object has no such published property) and, when found, the property itself.
TPropKind FindPublishedProperty(const QObject* Object, const QString& Name,
                                QMetaProperty* Property = nullptr);

// The kind of a property by its declared type: int is Integer, QString is Text,
// QStringList is Lines, everything else (bool, enums, other types) is Other.
TPropKind PropertyKind(const QMetaProperty& Property);
