/*
 * Replaces eight inherited parameters after the base defaults are set; parameters not assigned
 * keep current-year values.
 */
#include "tax/EngineRecords.h"

CSBNewInput::CSBNewInput()
{
    tidigareNedreSkiktgrans1 = 284300;
    tidigareNedreSkiktgrans2 = 291800;
    tidigareNedreSkiktgrans3 = 298600;
    tidigareNedreSkiktgrans4 = 306000;
    prisbasbelopp = 40300;
    parameterSats = 0.0354;
    fodelsearGransYngre = "1942";
    basrantaDatum = "20080212";
}
