#pragma once
// The store in which a form keeps a control's design-time properties: values by
// name, names matched without regard to letter case. A value written equal to its
// default is left out, and a name missing on reading gives the default.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

class PropertyBag {
public:
    QVariant ReadProperty(const QString& name, const QVariant& defaultValue = {}) const;
    void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue = {});
    bool Contains(const QString& name) const;
    // The names stored, in the order first written.
    QStringList Names() const;

private:
    std::vector<std::pair<QString, QVariant>> entries_;
};

// Font values are equal when they draw alike (family, size, weight, style, lines).
bool PropertyValuesEqual(const QVariant& a, const QVariant& b);
