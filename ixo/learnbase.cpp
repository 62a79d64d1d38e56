#include "ixo/learnbase.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "ixo/rest/errors.h"
#include "ixo/rest/memory.h"
#include "ixo/smallutil.h"

namespace {

// The fewest decimals, six at least, with which "%f" writes value so that
// it reads back as the same double. Every finite double has such a form:
// its exact decimal expansion has at most 1074 decimals.
int round_trip_decimals(double value)
{
   std::string text;
   for (int decimals = 6;; decimals++)
   {
      text.resize(static_cast<size_t>(snprintf(nullptr, 0, "%.*f", decimals, value)) + 1);
      snprintf(&text[0], text.size(), "%.*f", decimals, value);
      if (strtod(text.c_str(), nullptr) == value)
      {
         return decimals;
      }
   }
}

// A description holds only what its file can say: a finite proportion
// (a file's number never reads as an infinity or NaN) and a count of
// examples that is not negative (the file's count is unsigned).
void check_description_values(double proportion, long fail_examples)
{
   char message[160];
   if (!isfinite(proportion))
   {
      snprintf(message, sizeof message, "Knowledge base description: negative example proportion %g is not a finite number",
               proportion);
      Error(message, IXO_USAGE_ERROR);
   }
   if (fail_examples < 0)
   {
      snprintf(message, sizeof message, "Knowledge base description: failed-search example count %ld is negative",
               fail_examples);
      Error(message, IXO_USAGE_ERROR);
   }
}

} // namespace

extern "C" {

KBDesc_p KBDescAlloc(const char* version, double proportion, long fail_examples)
{
   check_description_values(proportion, fail_examples);
   KBDesc_p desc = static_cast<KBDesc_p>(SizeMalloc(sizeof(KBDescCell)));
   desc->version = SecureStrdup(version);
   desc->neg_proportion = proportion;
   desc->fail_neg_examples = fail_examples;
   return desc;
}

void KBDescFree(KBDesc_p desc)
{
   free(desc->version);
   SizeFree(desc, sizeof(KBDescCell));
}

void KBDescPrint(FILE* out, KBDesc_p desc)
{
   check_description_values(desc->neg_proportion, desc->fail_neg_examples);
   fprintf(out, "# Ixo theorem prover knowledge base description\n");
   // The scanner takes the character after a backslash as it is, so a
   // backslash or a double quote is written with a backslash before it:
   // every version reads back as it was.
   fputs("Version     : \"", out);
   for (const char* c = desc->version; *c; c++)
   {
      if (*c == '\\' || *c == '"')
      {
         fputc('\\', out);
      }
      fputc(*c, out);
   }
   fputs("\"\n", out);
   // Six decimals unless the proportion needs more to read back as it is.
   fprintf(out, "NegProp     : %8.*f  # Negative example proportion (successful proof search)\n",
           round_trip_decimals(desc->neg_proportion), desc->neg_proportion);
   fprintf(out, "FailExamples: %8ld  # Number of clauses from a failed proof search\n", desc->fail_neg_examples);
}

KBDesc_p KBDescParse(Scanner_p in)
{
   AcceptInpId(in, "Version");
   AcceptInpTok(in, Colon);
   CheckInpTok(in, String);
   char* version = SecureStrdup(AktTokenText(in));
   NextToken(in);
   if (strcmp(version, KB_VERSION) > 0)
   {
      Error("Knowledge base is younger than your tool set. Please update from" KB_UPDATE_ADDRESS, 3);
   }
   AcceptInpId(in, "NegProp");
   AcceptInpTok(in, Colon);
   double proportion = ParseFloat(in);
   AcceptInpId(in, "FailExamples");
   AcceptInpTok(in, Colon);
   long fail_examples = ParsePosLong(in);
   KBDesc_p desc = KBDescAlloc(version, proportion, fail_examples);
   free(version);
   return desc;
}

const char* KBFileName(DStr_p name, const char* basename, const char* file)
{
   DStrReset(name);
   DStrAppendStr(name, basename);
   DStrAppendChar(name, '/');
   DStrAppendStr(name, file);
   return DStrView(name);
}

} // extern "C"
