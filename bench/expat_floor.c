/* The reading floor: Expat alone reads an XML file in 64 KiB pieces into its
 * own buffer, with element handlers that only count. Nothing else is done
 * with the document.
 *
 * usage: expat_floor FILE.svg */
#include <expat.h>
#include <stdio.h>

enum { kPiece = 64 * 1024 };

static void XMLCALL on_start(void* data, const XML_Char* name, const XML_Char** attr) {
    (void)name;
    (void)attr;
    ++*(unsigned long*)data;
}

static void XMLCALL on_end(void* data, const XML_Char* name) {
    (void)data;
    (void)name;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fputs("usage: expat_floor FILE.svg\n", stderr);
        return 2;
    }
    FILE* in = fopen(argv[1], "rb");
    if (!in) {
        perror(argv[1]);
        return 1;
    }
    unsigned long elements = 0;
    XML_Parser parser = XML_ParserCreate(NULL);
    XML_SetUserData(parser, &elements);
    XML_SetElementHandler(parser, on_start, on_end);
    int done = 0;
    int status = 0;
    while (!done) {
        void* buf = XML_GetBuffer(parser, kPiece);
        const size_t len = fread(buf, 1, kPiece, in);
        done = len < kPiece;
        if (XML_ParseBuffer(parser, (int)len, done) == XML_STATUS_ERROR) {
            fprintf(stderr, "%s: %s\n", argv[1], XML_ErrorString(XML_GetErrorCode(parser)));
            status = 1;
            break;
        }
    }
    XML_ParserFree(parser);
    fclose(in);
    printf("%lu elements\n", elements);
    return status;
}
