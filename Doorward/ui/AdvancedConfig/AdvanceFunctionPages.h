#pragma once

#include <functional>
#include <vector>

class QWidget;

namespace Doorward {

// One page of the advanced configuration tab widget: how to make it and how to show its tab.
struct AdvanceFunctionPage {
    // The code of a tab that is always shown.
    static constexpr int kFixed = -1;

    int nCode = kFixed;
    // 0: any client language; 1: only language 1; -1: every language but 1.
    int nLanguage = 0;
    // The page's place in the order the operator's right is handed out.
    int nRightRank = 0;
    const char* objectName = nullptr;
    // Translated in the tab widget's context; a null tool tip repeats the tab text.
    const char* tabText = nullptr;
    const char* toolTip = nullptr;
    // File names under the advanced configuration pictures.
    const char* iconOff = nullptr;
    const char* iconOn = nullptr;
    // Makes the page with the tab widget as parent.
    std::function<QWidget*(QWidget* parent)> create;
    // The page's rights entry.
    std::function<void(QWidget* page, bool right)> setRight;

    bool Matches(int code, int language) const
    {
        return nCode == code && (nLanguage == 0 || (nLanguage == 1) == (language == 1));
    }
};

// Every page the tab widget can show; fixed tabs in tab order.
const std::vector<AdvanceFunctionPage>& DefaultAdvanceFunctionPages();
// The pages the tab widget uses: the default ones, or those a test put in their place.
const std::vector<AdvanceFunctionPage>& AdvanceFunctionPages();
// An empty list restores the default pages.
void SetAdvanceFunctionPagesForTesting(std::vector<AdvanceFunctionPage> pages);

// The rights entry of a page class.
template <class T> std::function<void(QWidget*, bool)> RightEntry(void (T::*entry)(bool))
{
    return [entry](QWidget* page, bool right) {
        if (T* typed = dynamic_cast<T*>(page))
            (typed->*entry)(right);
    };
}

} // namespace Doorward
