#include "forms/model/LinkedTaxpayer.h"

LinkedTaxpayerReader& linkedTaxpayerReader()
{
    static LinkedTaxpayerReader reader;
    return reader;
}
