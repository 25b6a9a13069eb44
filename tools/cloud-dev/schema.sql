-- Tamberlo cloud tables.
--
-- Run this once in the SQL editor of your own hosted project (it already has the roles `anon` and
-- `authenticated` and the function auth.uid()), or let tools/cloud-dev/cloud-dev-env.sh load it into
-- a throwaway local PostgreSQL 15 after local-auth.sql.
--
-- Every row belongs to the account in `owner_id`; row-level security lets a signed-in account see
-- and change only its own rows. The public may read active storefronts and their items, and may
-- place pending orders into an active storefront, nothing else.
--
-- `data` holds the record's whole JSON form. It is `json`, not `jsonb`, so the stored text (and so
-- the order of its keys) comes back exactly as it was written.

begin;

create table public.user_settings (
    owner_id uuid primary key,
    active_firm_id text,
    settings json
);

create table public.firms (
    owner_id uuid not null,
    id text not null,
    name text,
    business_type text,
    email text,
    phone text,
    gstin text,
    state text,
    state_code text,
    upi_id text,
    online_store_slug text,
    enable_online_store boolean,
    data json not null check (json_typeof(data) = 'object'),
    primary key (owner_id, id)
);

create table public.storefronts (
    slug text primary key,
    owner_id uuid not null,
    firm_id text,
    business_name text,
    tagline text,
    description text,
    phone text,
    upi_id text,
    min_order double precision,
    delivery_charge double precision,
    is_active boolean
);

create table public.staff_members (
    owner_id uuid not null,
    id text not null,
    name text,
    role text,
    is_active boolean,
    data json not null check (json_typeof(data) = 'object'),
    primary key (owner_id, id)
);

create table public.godowns (
    owner_id uuid not null,
    id text not null,
    firm_id text,
    name text,
    is_default boolean,
    data json not null check (json_typeof(data) = 'object'),
    primary key (owner_id, id)
);

create table public.parties (
    owner_id uuid not null,
    id text not null,
    firm_id text,
    name text,
    party_group text,
    phone text,
    gstin text,
    state text,
    opening_balance double precision,
    data json not null check (json_typeof(data) = 'object'),
    primary key (owner_id, id)
);

create table public.inventory_items (
    owner_id uuid not null,
    id text not null,
    firm_id text,
    name text,
    item_code text,
    barcode text,
    category text,
    sale_price double precision,
    purchase_price double precision,
    gst_rate double precision,
    current_stock double precision,
    online_visible boolean,
    data json not null check (json_typeof(data) = 'object'),
    primary key (owner_id, id)
);

create table public.storefront_items (
    owner_id uuid not null,
    id text not null,
    firm_id text,
    store_slug text,
    name text,
    category text,
    item_code text,
    unit text,
    sale_price double precision,
    gst_rate double precision,
    in_stock boolean,
    primary key (owner_id, id)
);
create index storefront_items_store_slug on public.storefront_items (store_slug);

create table public.stock_adjustments (
    owner_id uuid not null,
    id text not null,
    firm_id text,
    item_id text,
    adj_type text,
    qty double precision,
    adj_date text,
    data json not null check (json_typeof(data) = 'object'),
    primary key (owner_id, id)
);

create table public.documents (
    owner_id uuid not null,
    id text not null,
    firm_id text,
    doc_number text,
    doc_type text,
    doc_date text,
    party_id text,
    party_name text,
    grand_total double precision,
    paid_amount double precision,
    payment_mode text,
    status text,
    data json not null check (json_typeof(data) = 'object'),
    primary key (owner_id, id)
);

create table public.payments (
    owner_id uuid not null,
    id text not null,
    firm_id text,
    party_id text,
    payment_type text,
    amount double precision,
    payment_mode text,
    pay_date text,
    data json not null check (json_typeof(data) = 'object'),
    primary key (owner_id, id)
);

create table public.bank_accounts (
    owner_id uuid not null,
    id text not null,
    firm_id text,
    account_name text,
    opening_balance double precision,
    data json not null check (json_typeof(data) = 'object'),
    primary key (owner_id, id)
);

create table public.cheques (
    owner_id uuid not null,
    id text not null,
    firm_id text,
    party_id text,
    status text,
    amount double precision,
    cheque_date text,
    data json not null check (json_typeof(data) = 'object'),
    primary key (owner_id, id)
);

create table public.loans (
    owner_id uuid not null,
    id text not null,
    firm_id text,
    lender_name text,
    principal_amount double precision,
    data json not null check (json_typeof(data) = 'object'),
    primary key (owner_id, id)
);

create table public.cash_adjustments (
    owner_id uuid not null,
    id text not null,
    firm_id text,
    adj_type text,
    amount double precision,
    adj_date text,
    data json not null check (json_typeof(data) = 'object'),
    primary key (owner_id, id)
);

create table public.bank_transfers (
    owner_id uuid not null,
    id text not null,
    firm_id text,
    from_account_id text,
    to_account_id text,
    amount double precision,
    transfer_date text,
    data json not null check (json_typeof(data) = 'object'),
    primary key (owner_id, id)
);

create table public.online_orders (
    owner_id uuid not null,
    id text not null,
    firm_id text,
    store_slug text,
    order_number text,
    customer_name text,
    customer_phone text,
    customer_address text,
    subtotal double precision,
    delivery_fee double precision,
    grand_total double precision,
    status text,
    order_date text,
    data json not null check (json_typeof(data) = 'object'),
    primary key (owner_id, id),
    -- Anyone may insert an order into an active storefront, so what such a row can hold is bounded here:
    -- a customer's order is a few kilobytes, and its amounts are real money (NaN sorts above Infinity).
    constraint online_orders_data_size check (octet_length(data::text) <= 262144),
    constraint online_orders_amounts check (
        (subtotal is null or (subtotal >= 0 and subtotal < 'Infinity'))
        and (delivery_fee is null or (delivery_fee >= 0 and delivery_fee < 'Infinity'))
        and (grand_total is null or (grand_total >= 0 and grand_total < 'Infinity')))
);

-- Owner scoping: each account reads and writes only its own rows, in every table.
do $$
declare
    t text;
begin
    foreach t in array array['user_settings', 'firms', 'storefronts', 'staff_members', 'godowns', 'parties',
                             'inventory_items', 'storefront_items', 'stock_adjustments', 'documents', 'payments',
                             'bank_accounts', 'cheques', 'loans', 'cash_adjustments', 'bank_transfers',
                             'online_orders']
    loop
        execute format('alter table public.%I enable row level security', t);
        execute format('create policy owner_rows on public.%I for all to authenticated '
                       'using (owner_id = (select auth.uid())) with check (owner_id = (select auth.uid()))', t);
        execute format('grant select, insert, update, delete on public.%I to authenticated', t);
    end loop;
end
$$;

-- The public side of a storefront. An item shows only under a storefront of its own owner, so nobody
-- can slip items into someone else's store by naming its slug.
create policy public_active_storefronts on public.storefronts for select to anon, authenticated
    using (is_active);
create policy public_storefront_items on public.storefront_items for select to anon, authenticated
    using (exists (select 1 from public.storefronts s
                   where s.slug = storefront_items.store_slug
                     and s.owner_id = storefront_items.owner_id
                     and s.is_active));
-- A customer may only place a pending order, and only into an active storefront, for its owner and firm.
create policy public_pending_orders on public.online_orders for insert to anon, authenticated
    with check (status = 'pending'
                and exists (select 1 from public.storefronts s
                            where s.slug = online_orders.store_slug
                              and s.owner_id = online_orders.owner_id
                              and s.firm_id = online_orders.firm_id
                              and s.is_active));
grant usage on schema public to anon, authenticated;
grant select on public.storefronts, public.storefront_items to anon;
grant insert on public.online_orders to anon;

-- Realtime. A hosted project reports changes of the tables in its realtime publication. Elsewhere
-- (the local stand-in) a trigger announces each changed row's table, kind and key on the channel
-- "tamberlo_changes"; the stand-in reads the row back as the listening account, so row-level security
-- decides who receives it.
create function public.tamberlo_announce_change() returns trigger
language plpgsql as $$
declare
    rec json := case when tg_op = 'DELETE' then to_json(old) else to_json(new) end;
begin
    perform pg_notify('tamberlo_changes', json_build_object(
        'table', tg_table_name, 'type', tg_op, 'owner_id', rec ->> 'owner_id', 'id', rec ->> 'id',
        'commit_timestamp', to_char(now() at time zone 'utc', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"'))::text);
    return null;
end
$$;

do $$
declare
    t text;
    owner_tables text[] := array['user_settings', 'firms', 'staff_members', 'godowns', 'parties', 'inventory_items',
                                 'stock_adjustments', 'documents', 'payments', 'bank_accounts', 'cheques', 'loans',
                                 'cash_adjustments', 'bank_transfers', 'online_orders'];
begin
    if exists (select 1 from pg_publication where pubname = 'supabase_realtime') then
        foreach t in array owner_tables loop
            if not exists (select 1 from pg_publication_tables
                           where pubname = 'supabase_realtime' and schemaname = 'public' and tablename = t) then
                execute format('alter publication supabase_realtime add table public.%I', t);
            end if;
        end loop;
    else
        foreach t in array owner_tables loop
            execute format('create trigger announce_change after insert or update or delete on public.%I '
                           'for each row execute function public.tamberlo_announce_change()', t);
        end loop;
    end if;
end
$$;

commit;
