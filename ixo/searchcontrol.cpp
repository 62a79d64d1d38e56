/*
 * Runs the set-up and release of a search's control block and the choice of selected literals for
 * a clause. DoLiteralSelection wipes the clause's old selection, then takes the first route that
 * fits: no selection, selection inherited through literal marks, or the configured strategy
 * function. All three read the heuristic parameters stored inside the control block, so those must
 * be filled in before clauses are processed. The two texts are linked as well: the heuristics
 * refer by name to evaluation functions that the first text defines.
 */
#include "ixo/searchcontrol.h"

#include "ixo/rest/memory.h"

namespace {

// Both ends count as inside; with min greater than max no value passes.
bool within(long value, long min, long max)
{
   return min <= value && value <= max;
}

// One enabled switch is enough: the first covers every clause, the second those without positive
// literals, the third those typed as conjecture or negated conjecture. The type is a value within
// the bits of CPTypeMask, so it is masked out and compared whole rather than tested bit by bit.
bool inheritance_applies(HeuristicParms_p parms, Clause_p clause)
{
   int type = clause->properties & CPTypeMask;
   return parms->inherit_paramod_lit || (parms->inherit_goal_pm_lit && clause->pos_lit_no == 0) ||
          (parms->inherit_conj_pm_lit && (type == CPTypeConjecture || type == CPTypeNegConjecture));
}

// Selects every literal marked for inheritance when a negative one is
// among them; false when there is none.
bool select_inherited(Clause_p clause)
{
   // The search for a negative marked literal ends before anything is changed, so a false result
   // leaves the clause as it was and the caller can go on to another route.
   bool negative_marked = false;
   for (Eqn_p l = clause->literals; l; l = l->next)
   {
      negative_marked |= !EqnIsPositive(l) && (l->properties & EPInheritSelection);
   }
   if (!negative_marked)
   {
      return false;
   }
   // Marked positive literals are selected here too; the negative one is only needed to let the
   // selection happen. The inheritance marks themselves stay set.
   for (Eqn_p l = clause->literals; l; l = l->next)
   {
      if (l->properties & EPInheritSelection)
      {
         l->properties |= EPIsSelected;
      }
   }
   return true;
}

} // namespace

extern "C" {

// Adjacent literals join into one text, so a definition ends only at its \n: TSMRDefault is
// written as two literals but forms a single line.
const char* DefaultWeightFunctions =
    "\n"
    "weight21_ugg  = Clauseweight(PreferUnitGroundGoals,2,1,1)\n"
    "rweight21_g   = Refinedweight(PreferGoals,    2,1,1.5,1.1,1)\n"
    "rweight11_g   = Refinedweight(PreferGoals,    1,1,1.5,1.1,1.1)\n"
    "rweight21_a   = Refinedweight(PreferNonGoals, 2,1,1.5,1.1,1.1)\n"
    "rweight21_ugg = Refinedweight(PreferUnitGroundGoals, 2,1,1.5,1.1,1.1)\n"
    "fifo_f        = FIFOWeight(ConstPrio)\n"
    "lifo_f        = LIFOWeight(ConstPrio)\n"
    "weight11_f    = Clauseweight(ConstPrio,1,1,1)\n"
    "weight11_ugg  = Clauseweight(PreferUnitGroundGoals,1,1,1)\n"
    "weight21_f    = Clauseweight(ConstPrio,2,1,1)\n"
    "TSMRDefault   = TSMWeight(ConstPrio, 1, 1, 2, flat, Ixo_KNOWLEDGE,100000,1.0,1.0,Flat,IndexIdentity,100000,-20,"
    "20,-2,-1,0,2)\n";

// A list may name a function of DefaultWeightFunctions, as Default does with rweight21_a and
// rweight21_g, or spell out the evaluation in place, as Uniq does. Renaming a function there means
// changing its uses here.
const char* DefaultHeuristics =
    "Weight         = (1*weight21_ugg)\n"
    "WeightC1       = (1*weight11_ugg)\n"
    "StandardWeight = (1*weight21_f)\n"
    "StandardPG     = (5*weight21_f,1*fifo_f)\n"
    "RWeight        = (1*rweight21_ugg)\n"
    "FIFO           = (1*fifo_f)\n"
    "LIFO           = (1*lifo_f)\n"
    "Default        = (3*rweight21_a, 1*rweight21_g)\n"
    "Uniq           = (1*Uniqweight(ConstPrio))\n"
    "UseWatchlist =\n"
    "   (10*Refinedweight(PreferGoals,1,2,2,2,0.5), 10*Refinedweight(PreferNonGoals,2,1,2,2,2), "
    "5*OrientLMaxWeight(PreferWatchlist,2,1,2,1,1), 1*FIFOWeight(PreferWatchlist))\n"
    "UseTSM1 =\n"
    "   (10*Refinedweight(PreferGoals,1,2,2,2,0.5), 10*Refinedweight(PreferNonGoals,2,1,2,2,2), 5*TSMRDefault, "
    "1*FIFOWeight(PreferWatchlist))\n"
    "UseTSM2 =\n"
    "   (20*TSMRDefault, 5*OrientLMaxWeight(PreferWatchlist,2,1,2,1,1), 1*FIFOWeight(PreferWatchlist))\n"
    "# Heuristics of the strategy-choosing mode\n"
    "H_____011_K07_F1_PI_AE_OS_S1U =\n"
    "   (8*Refinedweight(PreferGoals,1,2,2,1,0.8), 8*Refinedweight(PreferNonGoals,2,1,2,3,0.8), "
    "1*Clauseweight(ConstPrio,1,1,0.7), 1*FIFOWeight(ByNegLitDist))\n"
    "G_E___003_K18_F1_AE_S4_CS_SP_S2S =\n"
    "   (10*ConjectureRelativeSymbolWeight(ConstPrio,0.2, 100, 100, 100, 100, 1.5, 1.5, 1), "
    "1*FIFOWeight(ConstPrio))\n"
    "H_____014_K18_F1_PI_AE_CS_SP_S2S =\n"
    "   (12*Refinedweight(PreferGoals,1,2,2,1,0.8), 12*Refinedweight(PreferNonGoals,2,1,2,3,0.8), "
    "2*ClauseWeightAge(ConstPrio,1,1,0.7,3))\n";

// The term ordering is not made here; the null ocb lets ProofControlFree tell whether one was
// attached later.
ProofControl_p ProofControlAlloc(void)
{
   ProofControl_p control = static_cast<ProofControl_p>(SizeMalloc(sizeof(ProofControlCell)));
   control->ocb = nullptr;
   control->reserved = 0;
   control->wfcbs = WFCBAdminAlloc();
   control->hcbs = HCBAdminAlloc();
   HeuristicParmsInitialize(&control->heuristic_parms);
   return control;
}

// An attached ordering belongs to the control block and is released with it, so it must not be
// freed elsewhere as well.
void ProofControlFree(ProofControl_p control)
{
   if (control->ocb)
   {
      OCBFree(control->ocb);
   }
   WFCBAdminFree(control->wfcbs);
   HCBAdminFree(control->hcbs);
   SizeFree(control, sizeof(ProofControlCell));
}

// The order of the tests matters: inheritance comes before the limits, so an inherited selection
// stands even when the literal counts or the weight would have ruled selection out.
void DoLiteralSelection(ProofControl_p control, Clause_p clause)
{
   HeuristicParms_p parms = &control->heuristic_parms;
   // Stale marks must go first, because select_inherited only adds marks and would leave earlier
   // ones standing.
   EqnListDelProp(clause->literals, EPIsSelected);
   ClauseDelProp(clause, CPIsOriented);
   // Clauses without negative literals leave here, so the strategy function is never called from
   // this method with one.
   if (clause->neg_lit_no == 0)
   {
      SelectNoLiterals(control->ocb, clause);
      return;
   }
   if (inheritance_applies(parms, clause) && select_inherited(clause))
   {
      return;
   }
   long pos = clause->pos_lit_no;
   long neg = clause->neg_lit_no;
   // The three ranges apply together: a clause with one positive and two negative literals is
   // tested with 1, 2 and 3. A weight_sel_min of 0 turns the weight test off and also saves
   // computing the weight.
   if (!within(pos, parms->pos_lit_sel_min, parms->pos_lit_sel_max) ||
       !within(neg, parms->neg_lit_sel_min, parms->neg_lit_sel_max) ||
       !within(pos + neg, parms->all_lit_sel_min, parms->all_lit_sel_max) ||
       (parms->weight_sel_min && ClauseStandardWeight(clause) < parms->weight_sel_min))
   {
      SelectNoLiterals(control->ocb, clause);
      return;
   }
   parms->selection_strategy(control->ocb, clause);
}

} // extern "C"
