#include "form/AddressCombo.h"

#include "setup/LocalAddresses.h"

std::string EnumerateLocalAddresses(const win::CComboBox& combo)
{
    std::string last;
    for (const std::string& address : ListLocalAddresses())
    {
        last = address;
        combo.AddString(address);
    }
    return last;
}
