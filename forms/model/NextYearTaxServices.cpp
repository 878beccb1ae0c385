/*
 * Keeps one shared instance, built on the first call.
 */
#include "forms/model/NextYearTaxServices.h"

NextYearTaxServices& nextYearTaxServices()
{
    static NextYearTaxServices services;
    return services;
}
