#pragma once

#include "TesselGUIToolkit/CodeConvert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QIntValidator>
#include <QLineEdit>

#include <cstdint>
#include <string>
#include <vector>

// The widget-to-record mapping of the device parameter page: each node kind's form is one table
// of rows (widget, record field, starting range, conversion) that the modified check, the read
// into the form and the write from it all walk.
namespace Doorward {
namespace DeviceParamFields {

inline int CurrentValue(const QComboBox* combo)
{
    return combo->currentIndex() < 0 ? 0 : combo->currentData(Qt::UserRole).toInt();
}

inline void SelectValue(QComboBox* combo, const QVariant& value)
{
    combo->setCurrentIndex(combo->findData(value, Qt::UserRole));
}

inline QString RangeTip(int a, int b)
{
    return QCoreApplication::translate("CModifyControllerDeviceDialog", "Ranges from %1 to %2.").arg(a).arg(b);
}

// Every load sets the ranges again: the validator a field had goes with it, so a page that
// loads nodes all day keeps one validator per field.
inline void PutValidator(QLineEdit* field, QValidator* validator)
{
    const QValidator* old = field->validator();
    field->setValidator(validator);
    if (old != nullptr && old != validator && old->parent() == validator->parent())
        delete old;
}

inline void PutRange(QLineEdit* field, QObject* owner, int a, int b, bool tip = true)
{
    PutValidator(field, new QIntValidator(a, b, owner));
    if (tip)
        field->setToolTip(RangeTip(a, b));
}

inline bool Shown(const QWidget* w)
{
    return !w->isHidden();
}

// How a widget's content and a record field convert.
enum class Conv {
    Number,      // line edit <-> int, decimal
    Text,        // line edit <-> string as typed (codes)
    Name,        // line edit <-> string in the device's code page
    TrimmedName, // as Name, spaces around it dropped; the read puts the cursor at its start
    Combo,       // combo item data <-> int
    ComboText,   // combo item data <-> string; no current item writes nothing
    Check,       // check box <-> int, any value but 0 is checked
    CheckOne,    // check box <-> int, only 1 is checked
};

// The roads a row takes part in.
enum Road : unsigned { kModified = 1, kRead = 2, kWrite = 4, kAllRoads = kModified | kRead | kWrite };

template <class P> struct FieldRow {
    QWidget* widget;
    Conv conv;
    int32_t P::*number;   // the field for Number, Combo, Check and CheckOne
    std::string P::*text; // the field for Text, Name, TrimmedName and ComboText
    // A row that always takes part is read, written and compared whatever the device offers;
    // the others only while their widget is shown (the modified check: while it is visible).
    bool always = false;
    unsigned roads = kAllRoads;
    // The validator's range a line edit starts with; none when both are 0.
    int minimum = 0, maximum = 0;
};

template <class P> FieldRow<P> Num(QWidget* w, int32_t P::*field, bool always = false, int lo = 0, int hi = 0)
{
    return {w, Conv::Number, field, nullptr, always, kAllRoads, lo, hi};
}
template <class P> FieldRow<P> Pick(QWidget* w, int32_t P::*field, bool always = false, unsigned roads = kAllRoads)
{
    return {w, Conv::Combo, field, nullptr, always, roads};
}
template <class P> FieldRow<P> Str(QWidget* w, Conv conv, std::string P::*field, bool always = false)
{
    return {w, conv, nullptr, field, always, kAllRoads};
}
template <class P> FieldRow<P> Box(QWidget* w, Conv conv, int32_t P::*field)
{
    return {w, conv, field, nullptr, false, kAllRoads};
}

inline QLineEdit* Line(QWidget* w)
{
    return static_cast<QLineEdit*>(w);
}
inline QComboBox* ComboOf(QWidget* w)
{
    return static_cast<QComboBox*>(w);
}
inline QCheckBox* CheckOf(QWidget* w)
{
    return static_cast<QCheckBox*>(w);
}

template <class P> bool RowDiffers(const FieldRow<P>& r, const P& p)
{
    switch (r.conv) {
    case Conv::Number:
        return Line(r.widget)->text().toInt(nullptr, 10) != p.*r.number;
    case Conv::Text:
        return Line(r.widget)->text().toStdString() != p.*r.text;
    case Conv::Name:
        return TesselGUIToolkit::ConvertFromUnicode(Line(r.widget)->text()) != p.*r.text;
    case Conv::TrimmedName:
        return TesselGUIToolkit::ConvertFromUnicode(Line(r.widget)->text().trimmed()) != p.*r.text;
    case Conv::Combo:
        return CurrentValue(ComboOf(r.widget)) != p.*r.number;
    case Conv::ComboText: {
        const QComboBox* c = ComboOf(r.widget);
        const QString data = c->currentIndex() < 0 ? QString() : c->currentData(Qt::UserRole).toString();
        return data.toStdString() != p.*r.text;
    }
    case Conv::Check:
        return CheckOf(r.widget)->isChecked() != (p.*r.number != 0);
    case Conv::CheckOne:
        return CheckOf(r.widget)->isChecked() != (p.*r.number == 1);
    }
    return false;
}

template <class P> void RowToForm(const FieldRow<P>& r, const P& p)
{
    switch (r.conv) {
    case Conv::Number:
        Line(r.widget)->setText(QString::number(p.*r.number));
        break;
    case Conv::Text:
        Line(r.widget)->setText(QString::fromStdString(p.*r.text));
        break;
    case Conv::Name:
        Line(r.widget)->setText(TesselGUIToolkit::ConvertToUnicode(p.*r.text));
        break;
    case Conv::TrimmedName:
        Line(r.widget)->setText(TesselGUIToolkit::ConvertToUnicode(p.*r.text));
        Line(r.widget)->setCursorPosition(0);
        break;
    case Conv::Combo:
        SelectValue(ComboOf(r.widget), p.*r.number);
        break;
    case Conv::ComboText:
        SelectValue(ComboOf(r.widget), QString::fromStdString(p.*r.text));
        break;
    case Conv::Check:
        CheckOf(r.widget)->setChecked(p.*r.number != 0);
        break;
    case Conv::CheckOne:
        CheckOf(r.widget)->setChecked(p.*r.number == 1);
        break;
    }
}

template <class P> void RowFromForm(const FieldRow<P>& r, P& p)
{
    switch (r.conv) {
    case Conv::Number:
        p.*r.number = Line(r.widget)->text().toInt(nullptr, 10);
        break;
    case Conv::Text:
        p.*r.text = Line(r.widget)->text().toStdString();
        break;
    case Conv::Name:
        p.*r.text = TesselGUIToolkit::ConvertFromUnicode(Line(r.widget)->text()).c_str();
        break;
    case Conv::TrimmedName:
        p.*r.text = TesselGUIToolkit::ConvertFromUnicode(Line(r.widget)->text().trimmed()).c_str();
        break;
    case Conv::Combo:
        p.*r.number = CurrentValue(ComboOf(r.widget));
        break;
    case Conv::ComboText:
        if (ComboOf(r.widget)->currentIndex() >= 0)
            p.*r.text = ComboOf(r.widget)->currentData(Qt::UserRole).toString().toStdString();
        break;
    case Conv::Check:
    case Conv::CheckOne:
        p.*r.number = CheckOf(r.widget)->isChecked() ? 1 : 0;
        break;
    }
}

// True when a row of the form holds another value than the record.
template <class P> bool FormDiffers(const std::vector<FieldRow<P>>& rows, const P& p)
{
    for (const FieldRow<P>& r : rows) {
        if ((r.roads & kModified) && (r.always || r.widget->isVisible()) && RowDiffers(r, p))
            return true;
    }
    return false;
}

// Puts the record into the form; from and to pick a run of rows.
template <class P>
void RecordToForm(const std::vector<FieldRow<P>>& rows, const P& p, size_t from = 0,
                  size_t to = static_cast<size_t>(-1))
{
    for (size_t i = from; i < rows.size() && i < to; ++i) {
        const FieldRow<P>& r = rows[i];
        if ((r.roads & kRead) && (r.always || Shown(r.widget)))
            RowToForm(r, p);
    }
}

// Takes the form into the record; fields of rows not taken keep what the record had.
template <class P> void FormToRecord(const std::vector<FieldRow<P>>& rows, P& p)
{
    for (const FieldRow<P>& r : rows) {
        if ((r.roads & kWrite) && (r.always || Shown(r.widget)))
            RowFromForm(r, p);
    }
}

// The validators the rows' line edits start with.
template <class P> void PutRanges(const std::vector<FieldRow<P>>& rows, QObject* owner)
{
    for (const FieldRow<P>& r : rows) {
        if (r.minimum != 0 || r.maximum != 0)
            PutRange(Line(r.widget), owner, r.minimum, r.maximum);
    }
}

} // namespace DeviceParamFields
} // namespace Doorward
