#include "ixo/learnbase.h"

#include <stdlib.h>
#include <string.h>

#include "ixo/rest/errors.h"
#include "ixo/rest/memory.h"
#include "ixo/smallutil.h"

extern "C" {

KBDesc_p KBDescAlloc(const char* version, double proportion, long fail_examples)
{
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
   fprintf(out, "NegProp     : %8f  # Negative example proportion (successful proof search)\n", desc->neg_proportion);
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
