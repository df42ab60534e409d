#include "form/AddressCombo.h"

#include "setup/StartValues.h"

void ShowAddresses(const win::CComboBox& combo, const std::vector<std::string>& addresses)
{
    for (const std::string& address : addresses)
        combo.AddString(address);
    if (const std::optional<size_t> start = StartAddressIndex(addresses))
        combo.SetCurSel(static_cast<int>(*start));
}
