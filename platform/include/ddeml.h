/*
 * ddeml.h - the client side of the Dynamic Data Exchange Management Library, as qxwin provides
 * it.
 *
 * On POSIX hosts no other program offers DDE services. The one server is qxwin's built-in
 * program manager: service and topic "PROGMAN", answering execute transactions whose commands
 * (CreateGroup, ShowGroup, AddItem, DeleteItem, ReplaceItem, DeleteGroup) become folders and
 * launchers of the user's freedesktop application menu. A conversation with any other service
 * or topic is not established, as on Windows when nobody answers.
 *
 * Execute strings: one or more "[Command(argument,...)]"; an argument may be put in double
 * quotes to hold commas, parentheses, brackets or blanks, and "" inside quotes stands for one
 * double quote. Text is Big5. A string with a command that fails is not processed past it.
 *
 * Transactions are synchronous: TIMEOUT_ASYNC and data given as a data handle are not offered
 * (DMLERR_INVALIDPARAMETER). The server answers only XTYP_EXECUTE; other transactions give
 * DMLERR_NOTPROCESSED.
 */
#ifndef QXWIN_DDEML_H
#define QXWIN_DDEML_H

#include <windef.h>

DECLARE_HANDLE(HCONVLIST);
DECLARE_HANDLE(HCONV);
DECLARE_HANDLE(HSZ);
DECLARE_HANDLE(HDDEDATA);

typedef HDDEDATA CALLBACK FNCALLBACK(UINT type, UINT format, HCONV conversation, HSZ hsz1, HSZ hsz2,
                                     HDDEDATA data, ULONG_PTR data1, ULONG_PTR data2);
typedef FNCALLBACK *PFNCALLBACK;

typedef struct _SECURITY_QUALITY_OF_SERVICE {
    DWORD Length;
    int ImpersonationLevel;
    BYTE ContextTrackingMode;
    BYTE EffectiveOnly;
} SECURITY_QUALITY_OF_SERVICE, *PSECURITY_QUALITY_OF_SERVICE;

typedef struct tagCONVCONTEXT {
    UINT cb;
    UINT wFlags;
    UINT wCountryID;
    int iCodePage;
    DWORD dwLangID;
    DWORD dwSecurity;
    SECURITY_QUALITY_OF_SERVICE qos;
} CONVCONTEXT, *PCONVCONTEXT;

#ifndef CF_TEXT
#define CF_TEXT 1
#endif

/* Code pages of string handles */
#define CP_WINANSI 1004
#define CP_WINUNICODE 1200

/* DdeInitializeA flags */
#define APPCLASS_STANDARD 0x00000000L
#define APPCLASS_MONITOR 0x00000001L
#define APPCLASS_MASK 0x0000000FL
#define APPCMD_CLIENTONLY 0x00000010L
#define APPCMD_FILTERINITS 0x00000020L
#define APPCMD_MASK 0x00000FF0L
#define CBF_FAIL_SELFCONNECTIONS 0x00001000
#define CBF_FAIL_CONNECTIONS 0x00002000
#define CBF_FAIL_ADVISES 0x00004000
#define CBF_FAIL_EXECUTES 0x00008000
#define CBF_FAIL_POKES 0x00010000
#define CBF_FAIL_REQUESTS 0x00020000
#define CBF_FAIL_ALLSVRXACTIONS 0x0003F000
#define CBF_SKIP_CONNECT_CONFIRMS 0x00040000
#define CBF_SKIP_REGISTRATIONS 0x00080000
#define CBF_SKIP_UNREGISTRATIONS 0x00100000
#define CBF_SKIP_DISCONNECTS 0x00200000
#define CBF_SKIP_ALLNOTIFICATIONS 0x003C0000
#define MF_HSZ_INFO 0x01000000
#define MF_SENDMSGS 0x02000000
#define MF_POSTMSGS 0x04000000
#define MF_CALLBACKS 0x08000000
#define MF_ERRORS 0x10000000
#define MF_LINKS 0x20000000
#define MF_CONV 0x40000000
#define MF_MASK 0xFF000000

/* Transaction types */
#define XTYPF_NOBLOCK 0x0002
#define XTYPF_NODATA 0x0004
#define XTYPF_ACKREQ 0x0008
#define XCLASS_MASK 0xFC00
#define XCLASS_BOOL 0x1000
#define XCLASS_DATA 0x2000
#define XCLASS_FLAGS 0x4000
#define XCLASS_NOTIFICATION 0x8000
#define XTYP_ERROR (0x0000 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK)
#define XTYP_ADVDATA (0x0010 | XCLASS_FLAGS)
#define XTYP_ADVREQ (0x0020 | XCLASS_DATA | XTYPF_NOBLOCK)
#define XTYP_ADVSTART (0x0030 | XCLASS_BOOL)
#define XTYP_ADVSTOP (0x0040 | XCLASS_NOTIFICATION)
#define XTYP_EXECUTE (0x0050 | XCLASS_FLAGS)
#define XTYP_CONNECT (0x0060 | XCLASS_BOOL | XTYPF_NOBLOCK)
#define XTYP_CONNECT_CONFIRM (0x0070 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK)
#define XTYP_XACT_COMPLETE (0x0080 | XCLASS_NOTIFICATION)
#define XTYP_POKE (0x0090 | XCLASS_FLAGS)
#define XTYP_REGISTER (0x00A0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK)
#define XTYP_REQUEST (0x00B0 | XCLASS_DATA)
#define XTYP_DISCONNECT (0x00C0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK)
#define XTYP_UNREGISTER (0x00D0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK)
#define XTYP_WILDCONNECT (0x00E0 | XCLASS_DATA | XTYPF_NOBLOCK)
#define XTYP_MONITOR (0x00F0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK)
#define XTYP_MASK 0x00F0
#define XTYP_SHIFT 4

#define TIMEOUT_ASYNC 0xFFFFFFFF

/* Transaction status in the low word of *pdwResult */
#define DDE_FACK 0x8000
#define DDE_FBUSY 0x4000
#define DDE_FNOTPROCESSED 0x0000

/* DdeGetLastError results */
#define DMLERR_NO_ERROR 0
#define DMLERR_FIRST 0x4000
#define DMLERR_ADVACKTIMEOUT 0x4000
#define DMLERR_BUSY 0x4001
#define DMLERR_DATAACKTIMEOUT 0x4002
#define DMLERR_DLL_NOT_INITIALIZED 0x4003
#define DMLERR_DLL_USAGE 0x4004
#define DMLERR_EXECACKTIMEOUT 0x4005
#define DMLERR_INVALIDPARAMETER 0x4006
#define DMLERR_LOW_MEMORY 0x4007
#define DMLERR_MEMORY_ERROR 0x4008
#define DMLERR_NOTPROCESSED 0x4009
#define DMLERR_NO_CONV_ESTABLISHED 0x400A
#define DMLERR_POKEACKTIMEOUT 0x400B
#define DMLERR_POSTMSG_FAILED 0x400C
#define DMLERR_REENTRANCY 0x400D
#define DMLERR_SERVER_DIED 0x400E
#define DMLERR_SYS_ERROR 0x400F
#define DMLERR_UNADVACKTIMEOUT 0x4010
#define DMLERR_UNFOUND_QUEUE_ID 0x4011
#define DMLERR_LAST 0x4011

/* Starts a DDE instance (*instance 0) or changes the flags of one (*instance its id). Result:
 * DMLERR_NO_ERROR, or DMLERR_INVALIDPARAMETER (no callback, reserved not 0, unknown id). The
 * callback receives no transactions: no other program talks to this instance. */
WINUSERAPI UINT WINAPI DdeInitializeA(LPDWORD instance, PFNCALLBACK callback, DWORD flags,
                                      DWORD reserved);
/* Ends an instance: its conversations and string handles go with it. FALSE for an unknown id. */
WINUSERAPI BOOL WINAPI DdeUninitialize(DWORD instance);
/* The instance's last error, which is reset; DMLERR_DLL_NOT_INITIALIZED for an unknown id. */
WINUSERAPI UINT WINAPI DdeGetLastError(DWORD instance);

/* String handles: equal strings (ASCII case ignored) share one handle, counted per instance.
 * Code page 0 or CP_WINANSI; at most 255 bytes. 0 on failure (DMLERR_INVALIDPARAMETER). */
WINUSERAPI HSZ WINAPI DdeCreateStringHandleA(DWORD instance, LPCSTR text, int codePage);
WINUSERAPI BOOL WINAPI DdeFreeStringHandle(DWORD instance, HSZ hsz);
WINUSERAPI BOOL WINAPI DdeKeepStringHandle(DWORD instance, HSZ hsz);
/* Copies the handle's text (at most size - 1 bytes and a NUL) and returns its full length;
 * with buffer NULL only the length. 0 for an unknown handle. */
WINUSERAPI DWORD WINAPI DdeQueryStringA(DWORD instance, HSZ hsz, LPSTR buffer, DWORD size,
                                        int codePage);
/* -1, 0 or 1 as hsz1's value is below, equal to or above hsz2's. */
WINUSERAPI int WINAPI DdeCmpStringHandles(HSZ hsz1, HSZ hsz2);

/* Opens a conversation; 0 for a service or topic no server answers
 * (DMLERR_NO_CONV_ESTABLISHED). A zero handle matches any service or topic. */
WINUSERAPI HCONV WINAPI DdeConnect(DWORD instance, HSZ service, HSZ topic, PCONVCONTEXT context);
/* Ends a conversation; FALSE (DMLERR_NO_CONV_ESTABLISHED) when it has already ended. */
WINUSERAPI BOOL WINAPI DdeDisconnect(HCONV conversation);
/* Runs a transaction. XTYP_EXECUTE sends size bytes of data, the command text up to its NUL;
 * the result is TRUE when the server processed it (*result receives DDE_FACK) and 0 otherwise
 * (DMLERR_NOTPROCESSED, *result DDE_FNOTPROCESSED). */
WINUSERAPI HDDEDATA WINAPI DdeClientTransaction(LPBYTE data, DWORD size, HCONV conversation,
                                                HSZ item, UINT format, UINT type, DWORD timeout,
                                                LPDWORD result);

#endif
