#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace Doorward {

// One page of the advanced configuration: its name (untranslated, the key the host and the
// tab widget use), how to make it and how to hand it the operator's configuration right.
struct AdvancedPageMaker {
    QString strName;
    std::function<QWidget*(QWidget* parent)> make;
    std::function<void(QWidget* page, bool bRight)> setRight;
};

// The door rule and elevator pages, in their order among the tabs.
const std::vector<AdvancedPageMaker>& DoorRulePageMakers();
// The maker of that name, or null.
const AdvancedPageMaker* FindDoorRulePageMaker(const QString& name);

} // namespace Doorward
