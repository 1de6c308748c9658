#include "controller/Personel/CombinationDevModel.h"

#include <QStandardItemModel>

namespace Doorward {

CCombinationDevModel::CCombinationDevModel(QObject* parent) : TesselGUIToolkit::CCombination_Model(parent)
{
    SetColumnCount(1);
    const auto entry = [this](const QString& text, const char* key) {
        auto* model = new QStandardItemModel(this);
        auto* item = new QStandardItem(text);
        item->setData(QString::fromLatin1(key), kKeyRole);
        item->setEditable(false);
        model->appendRow(item);
        AddModel(model);
    };
    entry(tr("Clear"), kClearKey);
    entry(tr("Analog Indoor Station"), kAnalogKey);
}

} // namespace Doorward
