#pragma once

// The pieces the device parameter page's node files share: building the form's rows, the combo
// lists built from a device's capability texts, and each node kind's field table. Private to the
// page's own sources.

#include "Conduit/DeviceParameters.h"
#include "ui/AdvancedConfig/DeviceParamFieldTable.h"
#include "ui/AdvancedConfig/ModifyControllerDeviceDialog.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QObject;
class QWidget;

namespace Viewhub {
class CInformationMgr;
}

namespace Doorward {
namespace DeviceDialogParts {

// The field tables' rows and roads.
using namespace DeviceParamFields;

// The page's texts are translated in the page's own context.
QString Tr(const char* text);

Viewhub::CInformationMgr* Info();
// The host's text for the device layer's last error.
QString LastErrorText();

// ---- Capability texts ----------------------------------------------------------------------

std::vector<std::string> Split(const std::string& text, char separator);
// A range capability: exactly two pieces around ":".
bool ReadRange(const std::string& text, int& a, int& b);
bool Contains(const std::vector<std::string>& pieces, const char* keyword);
// Integer validator and tool tip from a range capability; anything but two pieces leaves both.
void RangeFiller(QLineEdit* field, QObject* owner, const std::string& ability);

// Shows a row's widgets when the device offers its field (the ability text is not empty), and
// then first lets build set the field's range or list from the ability.
void ShowOffered(const std::string& ability, const std::function<void()>& build, const std::vector<QWidget*>& widgets);
template <class Page>
void ShowOffered(Page* page, const std::string& ability, void (Page::*build)(const std::string&),
                 const std::vector<QWidget*>& widgets)
{
    std::function<void()> run;
    if (build != nullptr)
        run = [page, build, &ability] { (page->*build)(ability); };
    ShowOffered(ability, run, widgets);
}

// False, with the form closed and the reason shown, while the host has no link to the device.
bool CheckLinked(orvane::IAbstractZebDevice* device, const CModifyControllerDeviceDialogForm& f, QWidget* page);

// ---- Combo lists ---------------------------------------------------------------------------

// One combo item of an option table.
struct Option {
    const char* keyword;
    const char* text;
    int value;
};

// A yes (1) or no (0) choice.
extern const Option kYesNo[2];

using ComboItems = std::vector<std::pair<QString, QVariant>>;
using OptionText = QString (*)(const Option&);
// The option's text, translated.
QString TextOf(const Option& o);
// The option's text as it stands with a translated "ms" after it.
QString MillisecondsOf(const Option& o);
// What an option's item holds: its value, or its keyword.
enum class ItemData { Value, Keyword };

// Gives a combo these items. Nodes of one device offer the same lists, so a list that is already
// there is kept and only the first item made current, as a rebuild would leave it: rebuilding
// every list on each node change is most of the cost of walking the tree.
void SetComboItems(QComboBox* combo, const ComboItems& items);

// The options of a table that take names, in table order.
ComboItems PickOptions(const Option* first, const Option* last, const std::function<bool(const Option&)>& take,
                       OptionText text = TextOf, ItemData data = ItemData::Value);

// Rebuilds a combo from a keyword list in table order, after the leading items; a list without a
// piece leaves the combo as it is.
void FillByKeywords(QComboBox* combo, const std::string& keywords, const Option* first, const Option* last,
                    ComboItems leading = {}, OptionText text = TextOf, ItemData data = ItemData::Value);
template <size_t N>
void FillByKeywords(QComboBox* combo, const std::string& keywords, const Option (&table)[N], ComboItems leading = {},
                    OptionText text = TextOf, ItemData data = ItemData::Value)
{
    FillByKeywords(combo, keywords, table, table + N, std::move(leading), text, data);
}

// Rebuilds a combo from a list of values ("1,2") in table order; an empty list leaves it.
void FillByValues(QComboBox* combo, const std::string& values, const Option* first, const Option* last);
template <size_t N> void FillByValues(QComboBox* combo, const std::string& values, const Option (&table)[N])
{
    FillByValues(combo, values, table, table + N);
}

// Gives a combo every option of the table.
template <size_t N> void FillAll(QComboBox* combo, const Option (&table)[N], OptionText text = TextOf)
{
    SetComboItems(combo, PickOptions(
                             table, table + N, [](const Option&) { return true; }, text));
}

// ---- Building the form ---------------------------------------------------------------------

QLabel* NewRowLabel(CModifyControllerDeviceDialogForm& f, QWidget* parent, const char* name, const char* text);
QLabel* NewUnit(QWidget* parent, const char* name, const char* text);
QLabel* NewHeading(QWidget* parent, const char* name, const char* text);
template <class W> W* NewField(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    w->setFixedSize(220, 26);
    return w;
}
// A page: a 30-pixel bar container over a grid of rows pushed to the top left.
QGridLayout* NewPage(QWidget* page, CControlToolWidget*& bar, const char* barName, QWidget* rowsHolder = nullptr);
void FinishGrid(QGridLayout* grid, int rows, int columns = 3);

// ---- Field tables --------------------------------------------------------------------------

template <class P> using Rows = std::vector<DeviceParamFields::FieldRow<P>>;

Rows<conduit::DeviceParam> DeviceFields(const CModifyControllerDeviceDialogForm& f);
Rows<conduit::DoorInfoParams> DoorFields(const CModifyControllerDeviceDialogForm& f);
Rows<conduit::CardReaderInfoParams> CardReaderFields(const CModifyControllerDeviceDialogForm& f);
Rows<conduit::ZoneAlarmInputParams> ZoneFields(const CModifyControllerDeviceDialogForm& f);
Rows<conduit::TriggerAlarmOutParams> AlarmOutFields(const CModifyControllerDeviceDialogForm& f);
Rows<conduit::ChannelControllerParams> ChannelFields(const CModifyControllerDeviceDialogForm& f);

} // namespace DeviceDialogParts
} // namespace Doorward
