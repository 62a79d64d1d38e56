/*
 * Values a term by its top symbol alone, ignoring arguments and bindings.
 */
#include "ixo/rest/termspace.h"

extern "C" {

double TSMEvalTerm(TSM_p tsm, Term_p term)
{
   tsm->evaluations++;
   return static_cast<double>(term->f_code) + tsm->offset;
}

} // extern "C"
