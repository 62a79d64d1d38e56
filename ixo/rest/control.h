/* Search-control stand-ins of the Ixo rest layer: the heuristic
 * parameters that literal selection reads, the administrators of named
 * evaluation functions and heuristics, and the selection function that
 * selects nothing. */
#ifndef IXO_REST_CONTROL_H
#define IXO_REST_CONTROL_H

#include "ixo/rest/terms.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*LiteralSelectionFun)(OCB_p ocb, Clause_p clause);

/* Selection happens only for clauses whose literal counts lie within the
 * bounds (inclusive) and, when weight_sel_min is not 0, whose standard
 * weight is at least weight_sel_min. The three switches turn on the
 * inheritance of selection: always, for clauses without positive literals,
 * and for clauses of the two conjecture types. */
typedef struct heuristic_parms_cell
{
   LiteralSelectionFun selection_strategy;
   long pos_lit_sel_min;
   long pos_lit_sel_max;
   long neg_lit_sel_min;
   long neg_lit_sel_max;
   long all_lit_sel_min;
   long all_lit_sel_max;
   long weight_sel_min;
   int inherit_paramod_lit;
   int inherit_goal_pm_lit;
   int inherit_conj_pm_lit;
} HeuristicParmsCell, *HeuristicParms_p;

/* Selection by SelectNoLiterals, no bounds (0 to LONG_MAX), no weight
 * minimum, no inheritance. */
void HeuristicParmsInitialize(HeuristicParms_p parms);

/* Named entries: names[i] (an owned copy) names entries[i]. */
typedef struct named_admin_cell
{
   PStack_p names;
   PStack_p entries;
} NamedAdminCell;

typedef NamedAdminCell WFCBAdminCell;
typedef NamedAdminCell* WFCBAdmin_p;
typedef NamedAdminCell HCBAdminCell;
typedef NamedAdminCell* HCBAdmin_p;

WFCBAdmin_p WFCBAdminAlloc(void);
/* Frees the names; the entries belong to whoever stored them. */
void WFCBAdminFree(WFCBAdmin_p admin);
HCBAdmin_p HCBAdminAlloc(void);
void HCBAdminFree(HCBAdmin_p admin);

/* Clears the selection of every literal; calls are counted. */
void SelectNoLiterals(OCB_p ocb, Clause_p clause);
extern long SelectNoLiteralsCalls;

#ifdef __cplusplus
}
#endif

#endif
