/*
 * Maps the object name of each Parameters menu item to a factory for its parameter window.
 * `Windows` is a fixed table of name and factory pairs, and `find` searches it by name.
 * `hasParameterWindow` reports whether a name has an entry. `createParameterWindow` builds that
 * entry's form with the given context and parent, or returns null when the name has none.
 */
#include "ParameterWindows.h"

#include "AlarmForms.h"
#include "AnalogComparatorForm.h"
#include "AnalogInputForm.h"
#include "CounterComparatorForm.h"
#include "CounterForms.h"
#include "IoForms.h"
#include "MenuDesignerForm.h"
#include "MenuSetForm.h"
#include "RunTimeScreenForm.h"
#include "StateMachineForm.h"
#include "TimerForm.h"

#include <array>

namespace px3 {

namespace {

struct WindowEntry
{
    std::string_view menuItem;
    // Every entry points at an instantiation of `make`, so the table holds plain function pointers
    // and needs no lambdas or factory objects.
    std::unique_ptr<ParameterForm> (*create)(const TableContext &, QWidget *);
};

// Each form type gets its own instantiation, whose address fits `WindowEntry::create` as long as
// the form has a constructor taking the context and parent.
template<typename Form>
std::unique_ptr<ParameterForm> make(const TableContext &context, QWidget *parent)
{
    return std::make_unique<Form>(context, parent);
}

constexpr std::array Windows = {
    WindowEntry{"DiscreteInputsMenuItem", &make<DiscreteInputForm>},
    WindowEntry{"DiscreteOutputsMenuItem", &make<DiscreteOutputForm>},
    WindowEntry{"AuxillariesMenuItem", &make<AuxiliaryForm>},
    WindowEntry{"KeysMenuItem", &make<KeysForm>},
    WindowEntry{"CfgFlgMenuItem", &make<ConfigurationFlagsForm>},
    WindowEntry{"PswdMenuItem", &make<PasswordFlagsForm>},
    WindowEntry{"SystemFlagsMenuItem", &make<SystemFlagsForm>},
    WindowEntry{"WeeklyAlarmsMenuItem", &make<WeeklyAlarmsForm>},
    WindowEntry{"YearlyAlarmsMenuItem", &make<YearlyAlarmsForm>},
    WindowEntry{"TimersMenuItem", &make<TimerForm>},
    WindowEntry{"TimerTicksMenuItem", &make<TimerTickForm>},
    WindowEntry{"CountersMenuItem", &make<CounterForm>},
    WindowEntry{"FastInputScalerMenuItem", &make<FastInputScalerForm>},
    WindowEntry{"_0_10V_AnalogInputsMenuItem", &make<AnalogInputForm>},
    WindowEntry{"CounterComparatorsMenuItem", &make<CounterComparatorForm>},
    WindowEntry{"AnalogComparatorsMenuItem", &make<AnalogComparatorForm>},
    WindowEntry{"StateMachineMenuItem", &make<StateMachineForm>},
    WindowEntry{"RunTimeScreenMenuItem", &make<RunTimeScreenForm>},
    WindowEntry{"PX3MenuDesignerMenuItem", &make<MenuDesignerForm>},
    // The older controllers' SET menu; the main window keeps its item hidden.
    WindowEntry{"LCDMenuDesignerMenuItem", &make<MenuSetForm>},
};

// Linear scan in table order, where the first match wins, so a name listed twice would leave the
// later entry unreachable. An unknown name, including an empty one, gives null.
const WindowEntry *find(std::string_view menuItem)
{
    for (const WindowEntry &w : Windows)
        if (w.menuItem == menuItem)
            return &w;
    return nullptr;
}

} // namespace

bool hasParameterWindow(std::string_view menuItem)
{
    return find(menuItem) != nullptr;
}

std::unique_ptr<ParameterForm> createParameterWindow(std::string_view menuItem, const TableContext &context,
                                                     QWidget *parent)
{
    const WindowEntry *entry = find(menuItem);
    // Without an entry, no form is built and the caller gets an empty pointer.
    return entry ? entry->create(context, parent) : nullptr;
}

} // namespace px3
