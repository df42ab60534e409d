#include "form/AddressCombo.h"

std::string EnumerateLocalAddresses(const win::CComboBox& combo,
                                    const std::vector<std::string>& addresses)
{
    std::string last;
    for (const std::string& address : addresses)
    {
        last = address;
        combo.AddString(address);
    }
    return last;
}
