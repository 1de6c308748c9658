#include "ui/AdvancedConfig/ModifyControllerDeviceDialogParts.h"

#include "Keel/StringUtil.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/IAbstractZebDevice.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/PublicClientController.h"
#include "controller/AdvancedConfig/DeviceParamController.h"
#include "controller/Personel/PersonelListModel.h"
#include "ui/Common/ControlToolWidget.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QStackedWidget>

#include <algorithm>

namespace Doorward {
namespace DeviceDialogParts {

using namespace DeviceParamFields;

QString Tr(const char* text)
{
    return QCoreApplication::translate("CModifyControllerDeviceDialog", text);
}

Viewhub::CInformationMgr* Info()
{
    return TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance();
}

QString LastErrorText()
{
    return CDeviceParamController::LastErrorText();
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    Keel::StringUtil::SplitString(pieces, text, separator);
    return pieces;
}

bool ReadRange(const std::string& text, int& a, int& b)
{
    const std::vector<std::string> pieces = Split(text, ':');
    if (pieces.size() != 2)
        return false;
    a = CPersonelListModel::StringToInt(pieces[0]);
    b = CPersonelListModel::StringToInt(pieces[1]);
    return true;
}

bool Contains(const std::vector<std::string>& pieces, const char* keyword)
{
    return std::find(pieces.begin(), pieces.end(), keyword) != pieces.end();
}

void RangeFiller(QLineEdit* field, QObject* owner, const std::string& ability)
{
    int a = 0, b = 0;
    if (ReadRange(ability, a, b))
        PutRange(field, owner, a, b);
}

void ShowOffered(const std::string& ability, const std::function<void()>& build, const std::vector<QWidget*>& widgets)
{
    const bool shown = !ability.empty();
    if (shown && build)
        build();
    for (QWidget* w : widgets)
        w->setVisible(shown);
}

bool CheckLinked(orvane::IAbstractZebDevice* device, const CModifyControllerDeviceDialogForm& f, QWidget* page)
{
    if (device->GetLinkState() >= 0)
        return true;
    f.m_pStackedWidget->setEnabled(false);
    Info()->ShowInformationAtScreenRightBottom(Tr("Getting Parameters failed!") +
                                                   CPublicClientController::GetErrorMessageByCode(13, 7009),
                                               page, false, false, false);
    return false;
}

const Option kYesNo[2] = {{nullptr, QT_TRANSLATE_NOOP("CModifyControllerDeviceDialog", "Yes"), 1},
                          {nullptr, QT_TRANSLATE_NOOP("CModifyControllerDeviceDialog", "No"), 0}};

QString TextOf(const Option& o)
{
    return Tr(o.text);
}

QString MillisecondsOf(const Option& o)
{
    return QLatin1String(o.text) + Tr("ms");
}

void SetComboItems(QComboBox* combo, const ComboItems& items)
{
    bool same = combo->count() == static_cast<int>(items.size());
    for (int i = 0; same && i < combo->count(); ++i)
        same = combo->itemText(i) == items[i].first && combo->itemData(i, Qt::UserRole) == items[i].second;
    if (same) {
        combo->setCurrentIndex(items.empty() ? -1 : 0);
        return;
    }
    combo->clear();
    for (const auto& item : items)
        combo->addItem(item.first, item.second);
}

ComboItems PickOptions(const Option* first, const Option* last, const std::function<bool(const Option&)>& take,
                       OptionText text, ItemData data)
{
    ComboItems items;
    for (const Option* o = first; o != last; ++o) {
        if (take(*o))
            items.emplace_back(text(*o), data == ItemData::Keyword ? QVariant(QString::fromLatin1(o->keyword))
                                                                   : QVariant(o->value));
    }
    return items;
}

void FillByKeywords(QComboBox* combo, const std::string& keywords, const Option* first, const Option* last,
                    ComboItems leading, OptionText text, ItemData data)
{
    const std::vector<std::string> pieces = Split(keywords, ',');
    if (pieces.empty())
        return;
    const ComboItems picked = PickOptions(
        first, last, [&pieces](const Option& o) { return Contains(pieces, o.keyword); }, text, data);
    leading.insert(leading.end(), picked.begin(), picked.end());
    SetComboItems(combo, leading);
}

void FillByValues(QComboBox* combo, const std::string& values, const Option* first, const Option* last)
{
    std::vector<int> listed;
    CModifyControllerDeviceDialog::SplitStringToInts(listed, values, ',');
    if (listed.empty())
        return;
    SetComboItems(combo, PickOptions(first, last, [&listed](const Option& o) {
                      return std::find(listed.begin(), listed.end(), o.value) != listed.end();
                  }));
}

QLabel* NewRowLabel(CModifyControllerDeviceDialogForm& f, QWidget* parent, const char* name, const char* text)
{
    auto* label = new QLabel(Tr(text), parent);
    label->setObjectName(QLatin1String(name));
    label->setMinimumWidth(250);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    f.rowLabels.push_back(label);
    return label;
}

QLabel* NewUnit(QWidget* parent, const char* name, const char* text)
{
    auto* label = new QLabel(Tr(text), parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QLabel* NewHeading(QWidget* parent, const char* name, const char* text)
{
    auto* label = new QLabel(Tr(text), parent);
    label->setObjectName(QLatin1String(name));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QGridLayout* NewPage(QWidget* page, CControlToolWidget*& bar, const char* barName, QWidget* rowsHolder)
{
    auto* outer = new QGridLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* barBox = new QWidget(page);
    // The tool strip inside is 35 high.
    barBox->setFixedHeight(35);
    auto* barLayout = new QHBoxLayout(barBox);
    barLayout->setContentsMargins(0, 0, 0, 0);
    bar = new CControlToolWidget(barBox);
    bar->setObjectName(QLatin1String(barName));
    barLayout->addWidget(bar);
    outer->addWidget(barBox, 0, 0);
    QWidget* holder = rowsHolder ? rowsHolder : new QWidget(page);
    if (!rowsHolder)
        outer->addWidget(holder, 1, 0);
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setVerticalSpacing(10);
    return grid;
}

void FinishGrid(QGridLayout* grid, int rows, int columns)
{
    grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding), rows, 0);
    grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, columns);
}

} // namespace DeviceDialogParts
} // namespace Doorward
