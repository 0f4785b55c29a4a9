/* A host in plain C built against the installed header and library only: one second of the
 * game, one frame drawn, and a refusal that says why. */
#include <stdio.h>
#include <stdlib.h>

#include <halma_nuvi.h>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    HalmaNuviConfig config = HALMA_NUVI_CONFIG_INIT;
    config.resourceDir = argv[1];
    config.profileDir = argv[2];
    config.width = 320;
    config.height = 180;
    HalmaNuvi* game = NULL;
    if (halma_nuvi_create(&config, &game) != HALMA_NUVI_OK) {
        fprintf(stderr, "create: %s\n", halma_nuvi_last_error());
        return 1;
    }
    unsigned char* pixels = malloc(320 * 180 * 4);
    for (int i = 0; i < 60; ++i) {
        if (halma_nuvi_step(game, 1.0 / 60) != HALMA_NUVI_OK) return 1;
    }
    if (halma_nuvi_render(game, pixels, 320, 180, 320 * 4) != HALMA_NUVI_OK) return 1;
    if (halma_nuvi_step(game, 5.0) != HALMA_NUVI_ERROR_ARGUMENT || !*halma_nuvi_last_error()) {
        return 1;
    }
    HalmaNuviStatus status;
    halma_nuvi_status(game, &status);
    printf("%s after %llu frames, api %d\n", status.screen, (unsigned long long)status.frames,
           (int)halma_nuvi_api_version());
    free(pixels);
    return halma_nuvi_destroy(game) == HALMA_NUVI_OK ? 0 : 1;
}
