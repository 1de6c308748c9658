#pragma once

#include <QMap>
#include <QVariant>

namespace TesselGUIToolkit {

// A copyable key/value store, used as a second base (events, actions).
class CMultiPairData {
public:
    virtual ~CMultiPairData() = default;

    void InsertPairData(const QVariant& key, const QVariant& value)
    {
        m_mapData.insert(key.toString() + QLatin1Char('#') + QString::number(key.userType()), value);
    }
    // Invalid when the key is absent.
    QVariant GetPairData(const QVariant& key) const
    {
        return m_mapData.value(key.toString() + QLatin1Char('#') + QString::number(key.userType()));
    }

private:
    // Keyed by the key's text and type, so 1356 (int) and "1356" (text) stay apart.
    QMap<QString, QVariant> m_mapData;
};

} // namespace TesselGUIToolkit
