/*
 * A standard item model joined with the toolkit's key mapping; its slot removes the rows but keeps
 * columns and headers.
 */
#pragma once

#include "TesselGUIToolkit/ModelKeyMapping.h"

#include <QStandardItemModel>

namespace TesselGUIToolkit {

class CStandardItemModel : public QStandardItemModel, public CModelKeyMapping {
    Q_OBJECT

public:
    explicit CStandardItemModel(QObject* parent = nullptr) : QStandardItemModel(parent) {}

public slots:
    void OnRemoveAllRows() { removeRows(0, rowCount()); }
};

} // namespace TesselGUIToolkit
