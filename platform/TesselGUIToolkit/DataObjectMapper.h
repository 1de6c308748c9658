#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVector>

namespace TesselGUIToolkit {

// Binds numbered keys to properties of objects. A plain base (not a QObject), so that a
// controller that is already a QObject can take it as a further base. Destroyed objects drop
// out by themselves.
class CDataObjectMapper {
public:
    virtual ~CDataObjectMapper() = default;

    void AddMapping(int key, const char* property, QObject* object)
    {
        if (object && property)
            m_mapBindings[key].append({QByteArray(property), QPointer<QObject>(object)});
    }

    void RemoveMapping(QObject* object)
    {
        for (auto it = m_mapBindings.begin(); it != m_mapBindings.end(); ++it) {
            auto& list = it.value();
            for (int i = list.size() - 1; i >= 0; --i) {
                if (list[i].object == object)
                    list.remove(i);
            }
        }
    }

    // Sets the property on every live bound object; true when the value changed.
    bool SetMappedValue(int key, const QVariant& value)
    {
        const bool changed = !m_mapValues.contains(key) || m_mapValues.value(key) != value;
        m_mapValues[key] = value;
        for (const Binding& b : m_mapBindings.value(key)) {
            if (b.object)
                b.object->setProperty(b.property.constData(), value);
        }
        return changed;
    }

    QVariant GetMappedValue(int key) const { return m_mapValues.value(key); }

private:
    struct Binding {
        QByteArray property;
        QPointer<QObject> object;
    };
    QMap<int, QVector<Binding>> m_mapBindings;
    QMap<int, QVariant> m_mapValues;
};

} // namespace TesselGUIToolkit
