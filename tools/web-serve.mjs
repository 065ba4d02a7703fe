// Serves the built web game: node tools/web-serve.mjs <folder> [host] [port].
// Prints the address once it listens; port 0 picks a free one.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { networkInterfaces } from "node:os";
import { extname, join, normalize, resolve, sep } from "node:path";

const TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
};

export function serve(folder, host = "127.0.0.1", port = 0) {
    const root = resolve(folder);
    const server = createServer(async (request, response) => {
        try {
            let path = decodeURIComponent(new URL(request.url, "http://x").pathname);
            if (path.endsWith("/"))
                path += "index.html";
            const file = normalize(join(root, path));
            if (file !== root && !file.startsWith(root + sep))
                throw new Error("outside");
            if (!(await stat(file)).isFile())
                throw new Error("not a file");
            const body = await readFile(file);
            // The service worker decides what is kept; the browser's own cache asks every time.
            response.writeHead(200, { "Content-Type": TYPES[extname(file)] || "application/octet-stream",
                                      "Content-Length": body.length, "Cache-Control": "no-cache" });
            response.end(request.method === "HEAD" ? undefined : body);
        } catch {
            response.writeHead(404, { "Content-Type": "text/plain" });
            response.end("not found\n");
        }
    });
    return new Promise((done, fail) => {
        server.once("error", fail);
        server.listen(port, host, () => done(server));
    });
}

if (import.meta.url === `file://${process.argv[1]}`) {
    const [folder, host = "127.0.0.1", port = "8080"] = process.argv.slice(2);
    const server = await serve(folder, host, Number(port));
    const { port: bound } = server.address();
    const hosts = host !== "0.0.0.0" ? [host]
        : Object.values(networkInterfaces()).flat().filter((a) => a.family === "IPv4").map((a) => a.address);
    for (const h of hosts)
        console.log(`Turnbuckle is served at http://${h}:${bound}/`);
    if (host === "0.0.0.0")
        console.log("The port is open to the local network. Over plain http a phone plays the game but does not install or cache it.");
    console.log("Ctrl-C stops the server.");
}
