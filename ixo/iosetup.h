/* Start-up and end of Ixo's input and output: the global output stream
 * and the TPTP library directory. */
#ifndef IXO_IOSETUP_H
#define IXO_IOSETUP_H

#ifdef __cplusplus
extern "C" {
#endif

/* The TPTP library directory with a trailing "/", or NULL. */
extern char* TPTP_dir;

void InitIO(const char* program_name);
void ExitIO(void);

#ifdef __cplusplus
}
#endif

#endif
